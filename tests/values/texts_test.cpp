#include "tests/support/fatal_trap.h"
#include "tests/support/gbk.h"
#include "values/texts.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace dravelo {
namespace {

using testing::gbk;

// Every test starts and must end with no live block.
class TextServices : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(live_block_count(), 0u); }
    void TearDown() override { EXPECT_EQ(live_block_count(), 0u) << "a block leaked"; }
};

// A text that is a live block of exactly its length + 1 bytes.
::testing::AssertionResult is_exact_block(const TextBlock& text, const std::string& expected) {
    if (!text) {
        return ::testing::AssertionFailure() << "got the absent text";
    }
    if (text.get() != expected) {
        return ::testing::AssertionFailure() << "got '" << testing::utf8(text.get())
                                             << "', expected '" << testing::utf8(expected) << "'";
    }
    if (block_size(text.get()) != expected.size() + 1) {
        return ::testing::AssertionFailure() << "block of " << block_size(text.get())
                                             << " bytes for a text of " << expected.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TextServices, IntToTextGivesThePlainDecimalForm) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {99, "99"},
                 {-5, "-5"},
                 {100, "100"},
                 {INT32_MAX, "2147483647"},
                 {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(is_exact_block(int_to_text(c.value), c.text)) << "value " << c.value;
    }
}

TEST_F(TextServices, CopyTextGivesAFreshBlockOrTheAbsentText) {
    EXPECT_EQ(copy_text(nullptr), nullptr);
    EXPECT_EQ(copy_text(""), nullptr);
    EXPECT_EQ(live_block_count(), 0u) << "the copy of an empty text must take no block";

    for (const std::string& original : {std::string("abc"), gbk("大了,不是：５０"), gbk("  9")}) {
        const TextBlock copy = copy_text(original.c_str());
        EXPECT_TRUE(is_exact_block(copy, original));
        EXPECT_NE(copy.get(), original.c_str());
    }

    // A copy of a copy is a new block, not the one given.
    const TextBlock first = copy_text("abc");
    const TextBlock second = copy_text(first.get());
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(live_block_count(), 2u);
}

TEST_F(TextServices, JoinTextsConcatenatesInOrderIntoOneBlock) {
    const std::string bigger = gbk("大了,不是：");
    const std::string smaller = gbk("小了,不是：");
    ASSERT_EQ(smaller.size(), 11u);

    EXPECT_TRUE(is_exact_block(join_texts({bigger.c_str(), "50"}), gbk("大了,不是：50")));
    EXPECT_TRUE(is_exact_block(join_texts({smaller.c_str(), nullptr}), smaller));
    EXPECT_TRUE(is_exact_block(join_texts({"", ""}), ""));
    EXPECT_TRUE(is_exact_block(join_texts({nullptr, nullptr}), ""));
    EXPECT_TRUE(is_exact_block(join_texts({"a"}), "a"));
    EXPECT_TRUE(is_exact_block(join_texts({"a", nullptr, "", "bc", "d"}), "abcd"));
}

TEST_F(TextServices, JoinedTextIsIndependentOfItsParts) {
    TextBlock part = copy_text("12");
    const TextBlock joined = join_texts({"x", part.get()});
    part[0] = '9';
    part.reset();
    EXPECT_STREQ(joined.get(), "x12");
}

TEST_F(TextServices, ExhaustedMemoryInsideAServiceIsTheFatalError) {
    const testing::FatalTrap trap;
    const BlockHeap previous =
        set_block_heap({[](std::size_t) -> void* { return nullptr; }, [](void*) noexcept {}});
    try {
        (void)join_texts({"abc", "de"});
        ADD_FAILURE() << "join_texts returned without memory";
    } catch (const testing::FatalErrorRaised& error) {
        EXPECT_EQ(error.message, gbk("分配 6 字节内存失败!"));
    }
    set_block_heap(previous);
}

} // namespace
} // namespace dravelo
