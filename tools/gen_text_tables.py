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

Before anything is written the translated cells are checked (check_translations); any finding
stops the build with file and line:
- glossary.tsv, header "concept<TAB>en<TAB>zh_CN<TAB>...<TAB>es", one row per concept: the English
  words that name it (comma-separated, matched as whole words, plurals included) and per language
  the one term to use, as "term[/form...] [(not variant, ...)]". A cell whose English text names
  the concept must contain one of the forms (case-insensitive; inflections, stems and
  abbreviations are listed as forms; a form found only inside another concept's term, 預設 in
  預設集, does not count); no cell may contain a listed variant.
- Every cell keeps the blanks, colons and line feeds at the edges of its English text (a
  full-width colon counts as a colon; blanks before a colon are the language's typography), and
  a message keeps the double quotes at its edges, where callers insert names.
- fixed_cells.tsv, header "table<TAB>row<TAB>languages": the given translations, which are kept
  as they are and not checked.
"""

import argparse
import os
import re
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


def read_lines(path, header):
    """Returns the lines after the header of one UTF-8 TSV file."""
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
    return lines[1:]


def read_rows(path, header, first_row, last_row):
    """Returns {row: ([cells], "file:line")} for rows first_row.. of one file; rows must be
    contiguous."""
    name = os.path.relpath(path)
    lines = read_lines(path, header)
    rows = {}
    expected = first_row
    for number, line in enumerate(lines, start=2):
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
        rows[expected] = ([unescape(cell, where) for cell in fields[1:]], where)
        expected += 1
    if expected != last_row + 1:
        print("gen_text_tables: %s holds rows %d-%d of %d-%d; the others stay empty"
              % (name, first_row, expected - 1, first_row, last_row))
    return rows


def load_table(data_dir, parts, num_rows, columns, header, optional, locations=None):
    """Returns the table's rows; locations, when given, gets "file:line" of every row read."""
    table = [[""] * columns for _ in range(num_rows)]
    for file_name, first_row, last_row in parts:
        path = os.path.join(data_dir, file_name)
        if not os.path.exists(path):
            if not optional:
                raise DataError("%s: missing" % os.path.relpath(path))
            print("gen_text_tables: %s not present; rows %d-%d stay empty"
                  % (file_name, first_row, last_row))
            continue
        for row, (cells, where) in read_rows(path, header, first_row, last_row).items():
            table[row] = cells
            if locations is not None:
                locations[row] = where
    return table


# ---- Translation checks -------------------------------------------------------------------------

GLOSSARY_HEADER = ["concept", "en", "zh_CN", "zh_TW", "de", "it", "fr", "es"]
FIXED_HEADER = ["table", "row", "languages"]
LANGUAGES = TEXT_HEADER[2:]
# Blanks, colons and line feeds at the edges of a text are where callers join texts.
EDGE_CHARACTERS = " \n:\uff1a"


class Term:
    """One language's cell of a glossary row: the forms of the one term to use (inflections,
    stems, abbreviations; the first names the term) and the variants not to use."""

    def __init__(self, cell, where):
        match = re.fullmatch(r"([^()]+?)(?: \(not ([^()]+)\))?", cell)
        if not match:
            raise DataError("%s: term %r must read \"term[/form...] [(not variant, ...)]\""
                            % (where, cell))
        self.forms = [f.strip() for f in match.group(1).split("/")]
        self.avoided = [a.strip() for a in match.group(2).split(",")] if match.group(2) else []
        if not all(self.forms) or not all(self.avoided):
            raise DataError("%s: empty form or variant in %r" % (where, cell))
        self.folded_forms = [f.casefold() for f in self.forms]
        self.folded_avoided = [a.casefold() for a in self.avoided]
        for variant in self.folded_avoided:
            if any(variant in form for form in self.folded_forms):
                raise DataError("%s: variant %r is part of the term itself" % (where, variant))


class Concept:
    """One glossary row: the English words that name the concept (matched as whole words, plural
    included) and a Term per language column 1-6."""

    def __init__(self, name, english_words, terms):
        self.name = name
        self.english = re.compile(r"\b(?:%s)(?:s|es)?\b" % "|".join(map(re.escape, english_words)),
                                  re.IGNORECASE)
        self.terms = terms


def read_glossary(path):
    concepts = []
    for number, line in enumerate(read_lines(path, GLOSSARY_HEADER), start=2):
        where = "%s:%d" % (os.path.relpath(path), number)
        fields = line.split("\t")
        if len(fields) != len(GLOSSARY_HEADER) or not all(f.strip() for f in fields):
            raise DataError("%s: needs %d non-empty TAB-separated fields"
                            % (where, len(GLOSSARY_HEADER)))
        if any(c.name == fields[0] for c in concepts):
            raise DataError("%s: concept %r listed twice" % (where, fields[0]))
        english = [w.strip() for w in fields[1].split(",")]
        terms = {column: Term(cell, where) for column, cell in enumerate(fields[2:], start=1)}
        concepts.append(Concept(fields[0], english, terms))
    return concepts


def read_fixed_cells(path, num_rows):
    """Returns {(table, row, column)} of the given cells."""
    fixed = set()
    for number, line in enumerate(read_lines(path, FIXED_HEADER), start=2):
        where = "%s:%d" % (os.path.relpath(path), number)
        fields = line.split("\t")
        if len(fields) != 3 or fields[0] not in num_rows or not fields[1].isdigit() \
                or int(fields[1]) >= num_rows[fields[0]]:
            raise DataError("%s: expected table (%s), row number and languages"
                            % (where, ", ".join(sorted(num_rows))))
        for language in fields[2].split():
            if language not in LANGUAGES:
                raise DataError("%s: unknown language %r" % (where, language))
            fixed.add((fields[0], int(fields[1]), LANGUAGES.index(language) + 1))
    return fixed


def normalised_edges(text):
    """The runs of blanks, colons and line feeds at both ends, with the language's typography
    taken out: a full-width colon counts as a colon, and blanks before a colon do not count."""
    lead = len(text) - len(text.lstrip(EDGE_CHARACTERS))
    trail = len(text[lead:]) - len(text[lead:].rstrip(EDGE_CHARACTERS))

    def normalise(edge):
        return re.sub(" +:", ":", edge.replace("\uff1a", ":"))

    return normalise(text[:lead]), normalise(text[len(text) - trail:])


def without_longer_terms(folded, term, column, concepts):
    """Blanks out other concepts' terms that contain one of term's forms (預設 inside 預設集), so
    that a term is not found inside another concept's term."""
    for concept in concepts:
        for other in concept.terms[column].folded_forms:
            if other not in term.folded_forms and any(f in other for f in term.folded_forms):
                folded = folded.replace(other, "\0")
    return folded


def quote_edges(text):
    """Whether the text, inside its edge blanks, colons and line feeds, begins and ends with a
    double quote; callers put names between the quotes that messages carry at their edges."""
    core = text.strip(EDGE_CHARACTERS)
    return core.startswith('"'), core.endswith('"')


def cell_problems(english, cell, column, concepts, check_quotes):
    problems = []
    if normalised_edges(cell) != normalised_edges(english):
        problems.append("does not keep the blanks, colons and line feeds at the edges of the "
                        "English text")
    if check_quotes and quote_edges(cell) != quote_edges(english):
        problems.append("does not keep the double quotes at the edges of the English text")
    folded = cell.casefold()
    for concept in concepts:
        term = concept.terms[column]
        for variant, folded_variant in zip(term.avoided, term.folded_avoided):
            if folded_variant in folded:
                problems.append("uses %r; the glossary term for %r is %r"
                                % (variant, concept.name, term.forms[0]))
        if concept.english.search(english):
            searched = without_longer_terms(folded, term, column, concepts)
            if not any(form in searched for form in term.folded_forms):
                problems.append("does not use the glossary term %r for %r"
                                % (term.forms[0], concept.name))
    return problems


def check_translations(tables, concepts, fixed):
    """Returns one line per finding in the translated cells that are not given texts.

    tables: [(table name, rows, {row: "file:line"}, whether edge double quotes count)]."""
    findings = []
    for name, rows, locations, check_quotes in tables:
        for row, cells in enumerate(rows):
            for column in range(1, len(cells)):
                if not cells[column] or (name, row, column) in fixed:
                    continue
                for problem in cell_problems(cells[0], cells[column], column, concepts,
                                             check_quotes):
                    findings.append("%s: %s row %d, %s cell %s"
                                    % (locations.get(row, name), name, row, LANGUAGES[column - 1],
                                       problem))
    return findings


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

    locations = {"label": {}, "message": {}, "tooltip": {}}
    try:
        labels = load_table(args.data_dir, [("labels_a.tsv", 0, 444), ("labels_b.tsv", 445, 888)],
                            889, 7, TEXT_HEADER, optional=True, locations=locations["label"])
        literals = load_table(args.data_dir, [("messages.tsv", 0, 432)], 433, 7, TEXT_HEADER,
                              optional=True, locations=locations["message"])
        tooltips = load_table(args.data_dir, [("tooltips.tsv", 0, 208)], 209, 7, TEXT_HEADER,
                              optional=False, locations=locations["tooltip"])
        zones = load_table(args.data_dir, [("timezones.tsv", 0, 99)], 100, 3, ZONE_HEADER,
                           optional=False)
        concepts = read_glossary(os.path.join(args.data_dir, "glossary.tsv"))
        fixed = read_fixed_cells(os.path.join(args.data_dir, "fixed_cells.tsv"),
                                 {"label": len(labels), "message": len(literals),
                                  "tooltip": len(tooltips)})
    except DataError as e:
        print("gen_text_tables: error: %s" % e, file=sys.stderr)
        return 1

    findings = check_translations([("label", labels, locations["label"], False),
                                   ("message", literals, locations["message"], True),
                                   ("tooltip", tooltips, locations["tooltip"], False)],
                                  concepts, fixed)
    for finding in findings:
        print("gen_text_tables: error: %s" % finding, file=sys.stderr)
    if findings:
        print("gen_text_tables: %d findings in translated cells (terms: glossary.tsv; given cells: "
              "fixed_cells.tsv)" % len(findings), file=sys.stderr)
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
