"""Prints the default blocklist of the sqids package as the elements of a C++ array."""

from sqids.constants import DEFAULT_BLOCKLIST

for word in sorted({word.lower() for word in DEFAULT_BLOCKLIST}):
    if len(word) >= 3 and word.isascii() and word.isalnum():
        print(f'"{word}",')
