#!/usr/bin/env python3
"""Generates the C++ cell data of the text tables and the time-zone table.

Reads the UTF-8 TSV files of src/localisation/data and writes one C++ source that defines
XTextTableData's constant arrays of UTF-8 literals. The label and message files may be missing
(their rows then stay empty); any malformed file stops the build with a message naming the file
and line.

Text table files: header "row<TAB>en<TAB>zh_CN<TAB>zh_TW<TAB>de<TAB>it<TAB>fr<TAB>es", then one
line per row: the row number and the seven cells. Time-zone file: header
"row<TAB>label<TAB>flag<TAB>rule". Cell escapes: \\n line feed, \\" double quote, \\\\ backslash,
\\t tab; every other character stands for itself.
"""

import argparse
import os
import sys

TEXT_HEADER = ["row", "en", "zh_CN", "zh_TW", "de", "it", "fr", "es"]
ZONE_HEADER = ["row", "label", "flag", "rule"]
ESCAPES = {"n": "\n", '"': '"', "\\": "\\", "t": "\t"}


class DataError(Exception):
    pass


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                raise DataError("%s: bad escape sequence %r" % (where, text[i:i + 2]))
            out.append(ESCAPES[text[i + 1]])
            i += 2
            continue
        if ord(ch) < 0x20 or ord(ch) == 0x7F:
            raise DataError("%s: control character U+%04X in a cell" % (where, ord(ch)))
        out.append(ch)
        i += 1
    return "".join(out)


def read_rows(path, header, first_row, last_row):
    """Returns {row: [cells]} for rows first_row.. of one file; rows must be contiguous."""
    name = os.path.relpath(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise DataError("%s: cannot read (%s)" % (name, e))
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise DataError("%s: not valid UTF-8 at byte %d" % (name, e.start))
    if text.startswith("\ufeff"):
        raise DataError("%s: starts with a byte-order mark" % name)
    if "\r" in text:
        raise DataError("%s: contains a carriage return (use LF line ends)" % name)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != header:
        raise DataError("%s:1: header must be %r" % (name, "\\t".join(header)))
    rows = {}
    expected = first_row
    for number, line in enumerate(lines[1:], start=2):
        where = "%s:%d" % (name, number)
        fields = line.split("\t")
        if len(fields) != len(header):
            raise DataError("%s: %d fields, expected %d (TAB-separated)"
                            % (where, len(fields), len(header)))
        if not fields[0].isdigit() or int(fields[0]) != expected:
            raise DataError("%s: row number %r, expected %d (rows must be contiguous)"
                            % (where, fields[0], expected))
        if expected > last_row:
            raise DataError("%s: row %d lies past the last row %d" % (where, expected, last_row))
        rows[expected] = [unescape(cell, where) for cell in fields[1:]]
        expected += 1
    if expected != last_row + 1:
        print("gen_text_tables: %s holds rows %d-%d of %d-%d; the others stay empty"
              % (name, first_row, expected - 1, first_row, last_row))
    return rows


def load_table(data_dir, parts, num_rows, columns, header, optional):
    table = [[""] * columns for _ in range(num_rows)]
    for file_name, first_row, last_row in parts:
        path = os.path.join(data_dir, file_name)
        if not os.path.exists(path):
            if not optional:
                raise DataError("%s: missing" % os.path.relpath(path))
            print("gen_text_tables: %s not present; rows %d-%d stay empty"
                  % (file_name, first_row, last_row))
            continue
        for row, cells in read_rows(path, header, first_row, last_row).items():
            table[row] = cells
    return table


def cpp_literal(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif 0x20 <= byte < 0x7F and ch != "?":
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def emit_table(out, member, table):
    out.append("const char* const XTextTableData::%s[%d][%d] =\n{\n"
               % (member, len(table), len(table[0])))
    for row, cells in enumerate(table):
        out.append("    /* %d */ { %s },\n" % (row, ", ".join(cpp_literal(c) for c in cells)))
    out.append("};\n\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    try:
        labels = load_table(args.data_dir, [("labels_a.tsv", 0, 444), ("labels_b.tsv", 445, 888)],
                            889, 7, TEXT_HEADER, optional=True)
        literals = load_table(args.data_dir, [("messages.tsv", 0, 432)], 433, 7, TEXT_HEADER,
                              optional=True)
        tooltips = load_table(args.data_dir, [("tooltips.tsv", 0, 208)], 209, 7, TEXT_HEADER,
                              optional=False)
        zones = load_table(args.data_dir, [("timezones.tsv", 0, 99)], 100, 3, ZONE_HEADER,
                           optional=False)
    except DataError as e:
        print("gen_text_tables: error: %s" % e, file=sys.stderr)
        return 1

    out = ["// Generated by tools/gen_text_tables.py from src/localisation/data; do not edit.\n\n",
           '#include "localisation/XTextTableData.h"\n\n']
    emit_table(out, "C_labelCells", labels)
    emit_table(out, "C_literalCells", literals)
    emit_table(out, "C_tooltipCells", tooltips)
    emit_table(out, "C_timeZoneCells", zones)
    text = "".join(out)

    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    temp = args.output + ".tmp"
    with open(temp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(temp, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
