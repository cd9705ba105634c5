#!/usr/bin/env python3
"""Checks that the player's guide's key table is the sample key maps'.

The sample content's default key maps are scripts of `km_addbinding "KEY"
"@ACTION"` lines written by tools/samplecontent/SampleKeyMaps.cpp; this
reads them from that source (its string literals and the macros made of
them) and compares them, set by set, with the table between the markers
"<!-- key-table begin -->" and "<!-- key-table end -->" of the guide.

    KeyTableTest.py SOURCE GUIDE            check; status 1 on a difference
    KeyTableTest.py --write SOURCE GUIDE    write the table afresh
"""
import re
import sys

BEGIN = "<!-- key-table begin -->"
END = "<!-- key-table end -->"
LITERAL = r'"(?:[^"\\]|\\.)*"'
BINDING = re.compile(r'km_addbinding\s+"([^"]+)"\s+"@([^"]+)"')

# What each set is for, in the guide's words.
SETS = {
    "default_global_keymap.lst": "everywhere",
    "default_overhead_keymap.lst": "the map (M)",
    "default_keymap.lst": "the windows",
    "default_soldier_keymap.lst": "on foot",
    "default_soldier_max_keymap.lst": "on foot, heavy suit",
    "default_vehicle_keymap.lst": "any seat",
    "default_ground_keymap.lst": "ground vehicle's driver",
    "default_air_keymap.lst": "aircraft's pilot",
    "default_bfm_keymap.lst": "battle frame's pilot",
}


def unquote(literal):
    return bytes(literal[1:-1], "utf-8").decode("unicode_escape")


def strip_comments(text):
    out = []
    for m in re.finditer(LITERAL + r"|//[^\n]*|/\*.*?\*/|.", text, re.S):
        token = m.group(0)
        out.append(token if not token.startswith(("//", "/*")) else " ")
    return "".join(out)


def read_key_maps(source_path):
    """Returns [(file, [(key, action), ...])] in the source's order."""
    with open(source_path, encoding="utf-8") as f:
        text = strip_comments(f.read())
    macros = {}
    for m in re.finditer(r"#define\s+(\w+)((?:[^\n]*\\\n)*[^\n]*)", text):
        macros[m.group(1)] = "".join(unquote(s) for s in re.findall(LITERAL, m.group(2)))
    text = re.sub(r"#define[^\n]*(?:\\\n[^\n]*)*", " ", text)
    table = re.search(r"kScripts\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        raise SystemExit(f"{source_path}: no kScripts table")
    sets = []
    for entry in re.finditer(r"\{\s*(" + LITERAL + r")\s*,(.*?)\}", table.group(1), re.S):
        words = ""
        for token in re.findall(LITERAL + r"|\w+", entry.group(2)):
            if token.startswith('"'):
                words += unquote(token)
            elif token in macros:
                words += macros[token]
            else:
                raise SystemExit(f"{source_path}: unknown word {token} in {entry.group(1)}")
        sets.append((unquote(entry.group(1)), BINDING.findall(words)))
    if not sets:
        raise SystemExit(f"{source_path}: the kScripts table has no entries")
    return sets


def table_rows(sets):
    rows = ["| Key or button | Action | Key map (where it answers) |", "|---|---|---|"]
    for file, bindings in sets:
        where = SETS.get(file, file)
        for key, action in bindings:
            rows.append(f"| {key} | {action} | `{file}` ({where}) |")
    return rows


def guide_rows(guide_text, guide_path):
    if BEGIN not in guide_text or END not in guide_text:
        raise SystemExit(f"{guide_path}: no key table markers")
    block = guide_text.split(BEGIN, 1)[1].split(END, 1)[0]
    return [line.strip() for line in block.splitlines() if line.strip()]


def main(argv):
    write = argv[1:2] == ["--write"]
    args = argv[2:] if write else argv[1:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source, guide = args
    sets = read_key_maps(source)
    want = table_rows(sets)
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    if write:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        with open(guide, "w", encoding="utf-8") as f:
            f.write(head + BEGIN + "\n" + "\n".join(want) + "\n" + END + tail)
        return 0
    have = guide_rows(text, guide)
    missing = [row for row in want if row not in have]
    extra = [row for row in have if row not in want]
    for row in missing:
        print(f"{guide}: the key table lacks: {row}")
    for row in extra:
        print(f"{guide}: the key table has, but the key maps do not: {row}")
    if missing or extra:
        print(f"(regenerate with: {argv[0]} --write {source} {guide})")
        return 1
    if have != want:
        print(f"{guide}: the key table's rows are out of the key maps' order")
        return 1
    count = sum(len(b) for _, b in sets)
    print(f"The key table agrees with {count} bindings of {len(sets)} key maps.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
