"""Prints the Unicode property tables of src/utils/unicode_properties.cpp as C++.

Reads a folder of the Unicode Character Database, which must be of the version below: Debian's package
unicode-data installs it in /usr/share/unicode, and the file UCD.zip of that version holds the same files.

Every code point gets the bits of `UnicodeProperty` that it has. They are stored in two levels: the code
point's block picks one of the distinct blocks, in which its offset picks its set of bits.
"""

import sys
from collections.abc import Callable, Iterator
from pathlib import Path

VERSION = "15.0.0"
CODE_POINTS = 0x110000

# The files read, with the version that the first lines of each must name.
FILES = {
    "DerivedCoreProperties.txt": f"DerivedCoreProperties-{VERSION}.txt",
    "PropList.txt": f"PropList-{VERSION}.txt",
    "HangulSyllableType.txt": f"HangulSyllableType-{VERSION}.txt",
    "extracted/DerivedGeneralCategory.txt": f"DerivedGeneralCategory-{VERSION}.txt",
    "extracted/DerivedEastAsianWidth.txt": f"DerivedEastAsianWidth-{VERSION}.txt",
    "emoji/emoji-data.txt": f"Emoji Version {VERSION.removesuffix('.0')}",
}

# The lines of data give a property's values by their short names, the `@missing` lines by their long names.
WIDE = ("W", "Wide", "F", "Fullwidth")

Codes = set[int]


def ranges(path: Path) -> Iterator[tuple[range, str]]:
    """The code points and value of each line: first the `@missing` defaults, then the data."""
    missing, data = [], []
    for line in path.read_text(encoding="utf-8").splitlines():
        content, _, comment = line.partition("#")
        if comment.startswith(" @missing:"):
            missing.append(comment.removeprefix(" @missing:"))
        elif content.strip():
            data.append(content)
    for entry in missing + data:
        codes, value = (field.strip() for field in entry.split(";")[:2])
        first, _, last = codes.partition("..")
        yield range(int(first, 16), int(last or first, 16) + 1), value


def check_version(folder: Path) -> None:
    for name, title in FILES.items():
        path = folder / name
        if not path.is_file():
            sys.exit(f"{path} is missing.")
        if title not in path.read_text(encoding="utf-8")[:1000]:
            sys.exit(f"{path} is not of the Unicode Character Database {VERSION}.")


def holders(path: Path, accepts: Callable[[str], bool]) -> Codes:
    """The code points whose value in the file at `path` `accepts`; a later line overrides an earlier."""
    values = [""] * CODE_POINTS
    for codes, value in ranges(path):
        values[codes.start : codes.stop] = [value] * len(codes)
    return {code for code, value in enumerate(values) if accepts(value)}


def properties(folder: Path) -> list[tuple[str, str, Codes]]:
    """The name, meaning and holders of each bit, in the order of `UnicodeProperty`."""

    def listed(name: str, property: str) -> Codes:
        return {code for codes, value in ranges(folder / name) if value == property for code in codes}

    def core(property: str) -> Codes:
        return listed("DerivedCoreProperties.txt", property)

    def emoji(property: str) -> Codes:
        return listed("emoji/emoji-data.txt", property)

    category = folder / "extracted/DerivedGeneralCategory.txt"
    vowel_or_trailing = holders(folder / "HangulSyllableType.txt", lambda value: value in ("V", "T"))
    return [
        ("alphabetic", "Alphabetic", core("Alphabetic")),
        ("numeric", "General_Category Number", holders(category, lambda value: value[:1] == "N")),
        ("white_space", "White_Space", listed("PropList.txt", "White_Space")),
        (
            "other_or_separator",
            "General_Category Other or Separator",
            holders(category, lambda value: value[:1] in ("C", "Z")),
        ),
        ("grapheme_extend", "Grapheme_Extend", core("Grapheme_Extend")),
        (
            "zero_width",
            "a vowel or trailing Hangul jamo, Grapheme_Extend or Default_Ignorable_Code_Point",
            vowel_or_trailing | core("Grapheme_Extend") | core("Default_Ignorable_Code_Point"),
        ),
        (
            "wide",
            "East_Asian_Width Wide or Fullwidth",
            holders(folder / "extracted/DerivedEastAsianWidth.txt", lambda value: value in WIDE),
        ),
        ("emoji", "Emoji", emoji("Emoji")),
        ("emoji_modifier", "Emoji_Modifier", emoji("Emoji_Modifier")),
        ("extended_pictographic", "Extended_Pictographic", emoji("Extended_Pictographic")),
    ]


def two_levels(values: list[int]) -> tuple[int, list[int], list[int]]:
    """The block size (as a shift), block index and distinct blocks that take the fewest bytes."""
    best: tuple[int, int, list[int], list[int]] | None = None
    for shift in range(4, 13):
        size = 1 << shift
        blocks: dict[tuple[int, ...], int] = {}
        starts = range(0, CODE_POINTS, size)
        index = [blocks.setdefault(tuple(values[start : start + size]), len(blocks)) for start in starts]
        total = len(index) * (1 if len(blocks) <= 256 else 2) + len(blocks) * size
        if best is None or total < best[0]:
            best = total, shift, index, [value for block in blocks for value in block]
    assert best is not None
    return best[1:]


def array(type: str, name: str, values: list[int]) -> str:
    rows = (", ".join(map(str, values[start : start + 24])) for start in range(0, len(values), 24))
    return f"constexpr std::array<std::{type}, {len(values)}> {name}{{\n" + ",\n".join(rows) + "};\n"


def main() -> None:
    folder = Path(sys.argv[1])
    check_version(folder)
    bits = [0] * CODE_POINTS
    declared = []
    for position, (name, meaning, codes) in enumerate(properties(folder)):
        bit = f"UnicodeProperty{{1U << {position}}}"
        declared.append(f"static_assert(UnicodeProperty::{name} == {bit});  // {meaning}")
        for code in codes:
            bits[code] |= 1 << position
    # Few sets of bits occur, so a block holds the number of each code point's set.
    sets = sorted(set(bits))
    assert len(sets) <= 256
    number = {value: position for position, value in enumerate(sets)}
    shift, index, blocks = two_levels([number[value] for value in bits])
    major, minor, update = VERSION.split(".")
    print(f"// Generated by cmake/unicode_tables.py from the Unicode Character Database {VERSION}.")
    print(*declared, sep="\n")
    print(f"constexpr UnicodeVersion tables_version{{{major}, {minor}, {update}}};")
    print(f"constexpr unsigned block_shift = {shift};")
    print(array("uint8_t" if max(index) < 256 else "uint16_t", "block_of", index))
    print(array("uint8_t", "set_of", blocks))
    print(array("uint16_t", "properties_of_set", sets))


if __name__ == "__main__":
    main()
