# The figures of the start-up benchmarks (bench/*_startup/run), sourced by their scripts. Each
# run of a program leaves one line of NAME=VALUE pairs, as the probe prints them, in a file of
# its own.

# field FILE NAME: the values of NAME= in FILE, one a line.
field() { sed -n "s/.*\\b$2=\\([0-9.]*\\).*/\\1/p" "$1"; }

# The median of the numbers on standard input, one a line; "nan" when there are none.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan";
        else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The least and the greatest of the numbers on standard input, as "least..greatest".
spread() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }'; }

# least FILE NAME: the least value of NAME= in FILE (the fastest run).
least() { field "$1" "$2" | sort -g | head -1; }

# frame_numbers FILE: how often each frame number was the first whole frame, as "COUNTxNUMBER,...".
frame_numbers() {
    field "$1" frame | sort -n | uniq -c | awk '{ printf "%s%sx%s", s, $1, $2; s = "," }'
}
