// What dravelo.exe carries besides its code, read from the built file the way Windows reads it:
// the program icon, the version data, the manifest, the DLLs it needs and its security flags.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// DRAVELO_PROGRAM must be defined when this file is compiled; every fixture below reads the one
// file at this path, either through the loader or byte by byte.
constexpr const char* kProgram = DRAVELO_PROGRAM;

// The resources of the program, loaded as data: nothing of it runs.
class ProgramResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // These two flags map the file for its resources alone, so the program's code is neither
        // run nor linked to its DLLs, and FindResource and LoadImage can take the handle as they
        // would a loaded module.
        module_ = LoadLibraryExA(kProgram, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        // A failed assertion in SetUp skips the test body, but TearDown still runs, so module_ may
        // be null there.
        ASSERT_NE(module_, nullptr)
            << "cannot load " << kProgram << " as data (error " << GetLastError() << ")";
    }
    void TearDown() override {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    // The bytes of one resource; empty when there is none.
    [[nodiscard]] std::string_view resource(LPCSTR name, LPCSTR type) const {
        // `name` and `type` may be strings or MAKEINTRESOURCEA numbers, as the tests pass both.
        HRSRC const found = FindResourceA(module_, name, type);
        if (found == nullptr) {
            return {};
        }
        HGLOBAL const loaded = LoadResource(module_, found);
        // The pointer from LockResource points into the mapped file and needs no unlocking; the
        // returned view stays valid only while module_ is loaded, which ends in TearDown.
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data == nullptr) {
            return {};
        }
        return {static_cast<const char*>(data), SizeofResource(module_, found)};
    }

    // Owned by the fixture: loaded in SetUp, freed in TearDown.
    HMODULE module_ = nullptr;
};

// The value is copied out with memcpy, so it may sit at any alignment; when the bytes run out, the
// zero-initialised T comes back instead, e.g. reading a WORD at offset 6 of a 6-byte group gives
// 0.
template <typename T> T read_at(std::string_view bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    }
    return value;
}

// PNG stores its integers with the most significant byte first: the bytes 00 00 00 30 give 48.
// Bytes past the end are simply not shifted in.
std::uint32_t big_endian_at(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t at = offset; at < offset + 4 && at < bytes.size(); ++at) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    }
    return value;
}

// The defaulted comparison orders by width, then height, then depth; the icon test sorts by it and
// compares whole lists with it.
struct IconImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14's mistake on a defaulted <=>
    friend auto operator<=>(const IconImage&, const IconImage&) = default;
};

// gtest prints values through this when an expectation fails, e.g. 32x32@32.
std::ostream& operator<<(std::ostream& out, const IconImage& image) {
    return out << image.width << 'x' << image.height << '@' << image.bits_per_pixel;
}

// What an icon image holds, from its own header: a PNG, or a bitmap whose height counts the
// colour and the mask rows.
std::optional<IconImage> describe_image(std::string_view image) {
    constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    // After the 8-byte signature comes the IHDR chunk's 4-byte length and 4-byte type, so width
    // lies at 16, height at 20, bit depth at 24 and colour type at 25; size > 25 keeps image[25]
    // in range.
    if (image.starts_with(kPngSignature) && image.size() > 25) {
        // IHDR: width, height, bit depth, colour type; RGBA (6) has four channels.
        const auto depth = static_cast<unsigned char>(image[24]);
        const auto colour_type = static_cast<unsigned char>(image[25]);
        // For example, depth 8 with colour type 6 gives 8 × 4 = 32 bits per pixel. Any other
        // colour type counts as one channel.
        const int channels = colour_type == 6 ? 4 : colour_type == 2 ? 3 : 1;
        return IconImage{static_cast<int>(big_endian_at(image, 16)),
                         static_cast<int>(big_endian_at(image, 20)), depth * channels};
    }
    // Anything that is not a PNG is read as a bitmap header; a buffer too short for one reads as
    // all zeros, and its biSize of 0 fails the check below.
    const auto header = read_at<BITMAPINFOHEADER>(image, 0);
    if (header.biSize < sizeof(BITMAPINFOHEADER)) {
        return std::nullopt;
    }
    // An icon bitmap's height covers the colour rows and the mask rows together: a 32 × 32 image
    // has biHeight 64, which halves to 32.
    return IconImage{static_cast<int>(header.biWidth), static_cast<int>(header.biHeight / 2),
                     header.biBitCount};
}

#pragma pack(push, 2)
// Packing at 2 keeps the DWORD `bytes` right after the two WORDs, with no padding; the
// static_assert checks the 14 bytes of the resource's layout.
struct GroupIconEntry { // one image of an icon group resource
    BYTE width;
    BYTE height;
    BYTE colour_count;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

TEST_F(ProgramResources, IconGroupHoldsTwelveImagesOfTheRightSizesAndDepths) {
    const std::string_view group = resource("DEFAULT_ICON", MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    // A group starts with a 6-byte header of three WORDs: reserved, type (1 for icons), and the
    // count of entries that follow.
    ASSERT_GE(group.size(), 6u) << "no icon group DEFAULT_ICON";
    EXPECT_EQ(read_at<WORD>(group, 2), 1) << "not an icon group";
    const WORD count = read_at<WORD>(group, 4);
    // The size must match exactly, so trailing or missing bytes fail: 12 entries give 6 + 12 × 14
    // = 174 bytes.
    ASSERT_EQ(group.size(), 6u + count * sizeof(GroupIconEntry));

    std::vector<IconImage> images;
    for (WORD index = 0; index < count; ++index) {
        const auto entry = read_at<GroupIconEntry>(group, 6 + index * sizeof(GroupIconEntry));
        const std::string_view image =
            resource(MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3)); // RT_ICON
        ASSERT_FALSE(image.empty()) << "image " << entry.id << " of the group is missing";
        const std::optional<IconImage> seen = describe_image(image);
        ASSERT_TRUE(seen) << "image " << entry.id << " is neither a PNG nor a bitmap";
        // The group's own description agrees with the image (0 stands for 256).
        EXPECT_EQ(entry.width == 0 ? 256 : entry.width, seen->width) << "image " << entry.id;
        EXPECT_EQ(entry.height == 0 ? 256 : entry.height, seen->height) << "image " << entry.id;
        EXPECT_EQ(entry.bit_count, seen->bits_per_pixel) << "image " << entry.id;
        // The size recorded in the group must equal the size of the image it names.
        EXPECT_EQ(entry.bytes, image.size()) << "image " << entry.id;
        images.push_back(*seen);
    }
    // Four 8-bit images and eight 32-bit ones: the twelve of the test's name.
    std::vector<IconImage> expected;
    for (const int size : {16, 24, 32, 48}) {
        expected.push_back({size, size, 8});
    }
    for (const int size : {16, 24, 32, 48, 64, 72, 96, 128}) {
        expected.push_back({size, size, 32});
    }
    // Both lists are sorted, so the order of the entries in the group does not matter, while
    // duplicate sizes still count.
    std::sort(images.begin(), images.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(images, expected);
}

TEST_F(ProgramResources, IconLoadsAtTheSizesTheWindowAsksFor) {
    for (const int size : {16, 32}) {
        // With module_ given, LoadImageA picks from the group the image that fits the asked size
        // best, and the test checks that the icon it builds comes out at that size.
        HANDLE const icon = LoadImageA(module_, "DEFAULT_ICON", IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size << " px";
        ICONINFO info{};
        // GetIconInfo hands back bitmaps that the caller owns, hence the two DeleteObject calls
        // below.
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP colour{};
        // An icon without colour bitmap keeps everything in its mask, whose height is doubled, so
        // only the width is compared.
        GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(colour),
                   &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }
}

class VersionData : public ::testing::Test {
  protected:
    void SetUp() override {
        DWORD ignored = 0;
        // A size of 0 means the file has no version data to read.
        const DWORD size = GetFileVersionInfoSizeA(kProgram, &ignored);
        ASSERT_GT(size, 0u) << "no version data in " << kProgram;
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(kProgram, 0, size, data_.data()));
    }

    // The pointer points into data_ and stays valid as long as data_ is not changed. For text,
    // `length` counts characters, so one is enough; any other T must fill its whole size.
    template <typename T> const T* query(const std::string& path) {
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueA(data_.data(), path.c_str(), &value, &length) == FALSE ||
            length < (std::is_same_v<T, char> ? 1u : sizeof(T))) {
            return nullptr;
        }
        return static_cast<const T*>(value);
    }

    std::vector<char> data_;
};

TEST_F(VersionData, NumbersSay3000ForAnApplication) {
    const auto* fixed = query<VS_FIXEDFILEINFO>("\\");
    ASSERT_NE(fixed, nullptr);
    // The signature every fixed version block must carry; a wrong value means the block was
    // misread.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG puts its second argument in the high word: major 3 and minor 0 give 0x00030000.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 3)) << "file version 3.0";
    EXPECT_EQ(fixed->dwFileVersionLS, 0u) << "file version .0.0";
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 3)) << "product version 3.0";
    EXPECT_EQ(fixed->dwProductVersionLS, 0u) << "product version .0.0";
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(VersionData, StringsAreInChineseWithUnicodeText) {
    // The value is a pair of WORDs: a language and a code page.
    const auto* translation = query<std::array<WORD, 2>>("\\VarFileInfo\\Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ((*translation)[0], 0x0804) << "language";
    EXPECT_EQ((*translation)[1], 0x04B0) << "code page";

    const std::pair<const char*, std::string> strings[] = {
        {"FileVersion", "3.0.0.0"},
        {"ProductVersion", "3.0.0.0"},
        {"FileDescription", "Dravelo3.0"},
        {"ProductName", "Dravelo3.0"},
        {"CompanyName", "Dravelo3.0"},
        {"Comments", "Dravelo3.0"},
        {"OriginalFilename", "dravelo.exe"},
        {"InternalName", "dravelo"},
        // The holder and the year of the build's date, as the Debian package's copyright file.
        {"LegalCopyright", std::string("Copyright (C) ") + DRAVELO_RELEASE_YEAR +
                               " Dravelo team. All rights reserved."},
    };
    for (const auto& [name, expected] : strings) {
        // A string block is named by the language and code page in hex, 0804 and 04B0 joined as
        // 080404B0, so it must agree with the translation checked above.
        const char* value = query<char>(std::string(R"(\StringFileInfo\080404B0\)") + name);
        ASSERT_NE(value, nullptr) << name << " is missing from block 080404B0";
        // This compares a const char* with a std::string, so the texts are compared and not the
        // pointers.
        EXPECT_EQ(value, expected) << name;
    }
}

// The text between `open` and the next `close`, from `from` on; empty when there is none.
std::string_view between(std::string_view text, std::string_view open, std::string_view close,
                         std::size_t from = 0) {
    // The result includes `open` and `close` themselves: between("<a x>", "<a", ">") is "<a x>".
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find(close, start + open.size());
    return end == std::string_view::npos ? std::string_view{}
                                         : text.substr(start, end + close.size() - start);
}

// Matches do not overlap, since the search moves past each one: "aaaa" holds "aa" twice.
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST_F(ProgramResources, ManifestAsksForCommonControls6OnX86) {
    // The manifest a process takes: resource 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) of type 24.
    const std::string_view manifest = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty()) << "no application manifest";
    // between takes the first `<assemblyIdentity` in the text, which must be the program's own.
    const std::string_view own = between(manifest, "<assemblyIdentity", ">");
    EXPECT_NE(own.find("processorArchitecture=\"x86\""), std::string_view::npos) << own;
    // A second dependency would go unchecked, because the search below sees only the first.
    EXPECT_EQ(occurrences(manifest, "<dependentAssembly>"), 1u) << manifest;
    // The inner call narrows the text to the dependency's block, so its identity is not confused
    // with the program's.
    const std::string_view dependency = between(
        between(manifest, "<dependentAssembly>", "</dependentAssembly>"), "<assemblyIdentity", ">");
    for (const std::string_view attribute : {
             std::string_view("name=\"Microsoft.Windows.Common-Controls\""),
             std::string_view("version=\"6.0.0.0\""),
             std::string_view("processorArchitecture=\"x86\""),
             std::string_view("publicKeyToken=\"6595b64144ccf1df\""),
             std::string_view("type=\"win32\""),
         }) {
        EXPECT_NE(dependency.find(attribute), std::string_view::npos)
            << attribute << " missing from " << dependency;
    }
}

// The element `name` of the manifest, from its opening tag to its closing one (or the end of an
// empty one); empty when there is none.
std::string_view element(std::string_view manifest, std::string_view name) {
    const std::string open = "<" + std::string(name);
    for (std::size_t start = manifest.find(open); start != std::string_view::npos;
         start = manifest.find(open, start + 1)) {
        // The character after the name must end it; otherwise "<compatibilityX" would be taken for
        // "<compatibility".
        const char after =
            start + open.size() < manifest.size() ? manifest[start + open.size()] : '\0';
        if (after != ' ' && after != '>' && after != '/') {
            continue; // a longer name that begins with this one
        }
        const std::size_t tag_end = manifest.find('>', start);
        if (tag_end == std::string_view::npos) {
            return {};
        }
        // A self-closing tag such as `<x/>` is the whole element.
        if (manifest[tag_end - 1] == '/') {
            return manifest.substr(start, tag_end + 1 - start);
        }
        const std::string close = "</" + std::string(name) + ">";
        // The closing tag searched for is the first one after the opening tag.
        const std::size_t end = manifest.find(close, tag_end);
        return end == std::string_view::npos ? std::string_view{}
                                             : manifest.substr(start, end + close.size() - start);
    }
    return {};
}

// What the manifest tells Windows besides the common controls: the rights the program runs with
// (not raised, no virtualisation), the Windows it is made for, and its stand to the display's DPI.
// Each setting counts only in its own namespace, so the namespace is checked with it.
TEST_F(ProgramResources, ManifestRunsAsInvokerOnVistaTo11UnawareOfDpiWithGdiScaling) {
    const std::string_view manifest = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty()) << "no application manifest";

    // requestedExecutionLevel is searched only inside trustInfo, so a copy of it elsewhere does
    // not count.
    const std::string_view trust = element(manifest, "trustInfo");
    EXPECT_NE(trust.find(R"(xmlns="urn:schemas-microsoft-com:asm.v3")"), std::string_view::npos)
        << trust;
    const std::string_view level = element(trust, "requestedExecutionLevel");
    EXPECT_NE(level.find(R"(level="asInvoker")"), std::string_view::npos) << level;
    EXPECT_NE(level.find(R"(uiAccess="false")"), std::string_view::npos) << level;

    const std::string_view compatibility = element(manifest, "compatibility");
    EXPECT_NE(compatibility.find(R"(xmlns="urn:schemas-microsoft-com:compatibility.v1")"),
              std::string_view::npos)
        << compatibility;
    // The ids are compared as text and must appear exactly as written here, in the lower case they
    // have here.
    const std::pair<const char*, const char*> systems[] = {
        {"Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
        {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
    };
    for (const auto& [system, id] : systems) {
        EXPECT_NE(compatibility.find(std::string(R"(<supportedOS Id=")") + id + '"'),
                  std::string_view::npos)
            << "Windows " << system << " is not among the supported systems";
    }
    // Exactly these five: any further supportedOS entry fails the test.
    EXPECT_EQ(occurrences(compatibility, "<supportedOS "), std::size(systems));

    const std::string_view settings = element(manifest, "windowsSettings");
    const struct {
        const char* name;
        const char* space;
        const char* value;
    } expected[] = {
        {"dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings", "false"},
        {"dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings", "unaware"},
        {"gdiScaling", "http://schemas.microsoft.com/SMI/2017/WindowsSettings", "true"},
    };
    for (const auto& each : expected) {
        // Each setting is looked for inside windowsSettings only; the xmlns it must carry is in
        // its own tag.
        const std::string_view setting = element(settings, each.name);
        EXPECT_NE(setting.find(std::string("xmlns=\"") + each.space + '"'), std::string_view::npos)
            << each.name << ": " << setting;
        // The value is the element's text, between its `>` and the `</` that closes it.
        EXPECT_NE(setting.find(std::string(">") + each.value + "</"), std::string_view::npos)
            << each.name << ": " << setting;
    }
}

// The executable file itself, as the loader reads it.
class ProgramImage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Binary mode keeps every byte as it is in the file, with no translation of line ends.
        std::ifstream in(kProgram, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << kProgram;
        file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto dos = read_at<IMAGE_DOS_HEADER>(file_, 0);
        ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
        // e_lfanew gives the file offset of the NT headers.
        headers_ = static_cast<std::size_t>(dos.e_lfanew);
        ASSERT_EQ(read_at<DWORD>(file_, headers_), IMAGE_NT_SIGNATURE);
        // The headers are read with the 32-bit layout; the magic checked next shows whether that
        // layout fits.
        nt_ = read_at<IMAGE_NT_HEADERS32>(file_, headers_);
        ASSERT_EQ(nt_.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC) << "not a PE32 file";
    }

    // Where the data at `rva` lies in the file; nothing when no section holds it.
    [[nodiscard]] std::optional<std::size_t> offset_of(DWORD rva) const {
        // The section table comes right after the optional header, whose size is read from the
        // file header and not taken from sizeof.
        const std::size_t sections = headers_ + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                     nt_.FileHeader.SizeOfOptionalHeader;
        for (WORD index = 0; index < nt_.FileHeader.NumberOfSections; ++index) {
            const auto section = read_at<IMAGE_SECTION_HEADER>(
                file_, sections + index * sizeof(IMAGE_SECTION_HEADER));
            // Whichever of the two sizes is larger bounds the section, so an address in either
            // part of it is found.
            const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size) {
                // For example, rva 0x2010 in a section at 0x2000 whose data starts at 0x600 in the
                // file lies at 0x610.
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string text_at(DWORD rva) const {
        const std::optional<std::size_t> offset = offset_of(rva);
        if (!offset || *offset >= file_.size()) {
            return {};
        }
        // The text runs up to the first NUL; std::string keeps a terminator after its last byte,
        // so the read stops at the end of the file at worst.
        return {file_.c_str() + *offset};
    }

    [[nodiscard]] const IMAGE_DATA_DIRECTORY& directory(int index) const {
        // This is the entry from the copy of the headers read in SetUp.
        return nt_.OptionalHeader.DataDirectory[index];
    }

    std::string file_;
    std::size_t headers_ = 0;
    IMAGE_NT_HEADERS32 nt_{};
};

TEST_F(ProgramImage, IsA32BitWindowsProgram) {
    EXPECT_EQ(nt_.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(nt_.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(ProgramImage, LoadsAtARandomBaseWithDataNotExecutableAwareOfTerminalServers) {
    const WORD flags = nt_.OptionalHeader.DllCharacteristics;
    // These three flags ask the loader to pick a random base, to keep data pages from running, and
    // to leave terminal-server compatibility handling off.
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, 0) << "DYNAMIC_BASE is not set";
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT, 0) << "NX_COMPAT is not set";
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, 0)
        << "TERMINAL_SERVER_AWARE is not set";
    // Without relocations the loader cannot move it, whatever the flag says.
    EXPECT_EQ(nt_.FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0)
        << "relocations stripped";
    EXPECT_GT(directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size, 0u) << "no relocations";
}

TEST_F(ProgramImage, ImportsOnlyDllsOfTheSystem) {
    const std::set<std::string> system = {
        "kernel32.dll", "user32.dll", "gdi32.dll",   "advapi32.dll",
        "ole32.dll",    "msvcrt.dll", "shell32.dll", "comctl32.dll",
    };
    const IMAGE_DATA_DIRECTORY& imports = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_GT(imports.Size, 0u) << "no import table";
    const std::optional<std::size_t> table = offset_of(imports.VirtualAddress);
    ASSERT_TRUE(table);
    std::set<std::string> imported;
    // The descriptors run until an entry whose Name is 0.
    for (std::size_t at = *table;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = read_at<IMAGE_IMPORT_DESCRIPTOR>(file_, at);
        if (descriptor.Name == 0) {
            break;
        }
        std::string name = text_at(descriptor.Name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        imported.insert(name);
    }
    // These two must be found at all, or a misread table would leave the check below with nothing
    // to test and make it pass.
    EXPECT_TRUE(imported.contains("user32.dll") && imported.contains("kernel32.dll"))
        << "the import table reads wrong";
    for (const std::string& name : imported) {
        EXPECT_TRUE(system.contains(name)) << name << " is not a DLL of the system";
    }
}

} // namespace
