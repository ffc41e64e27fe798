#!/usr/bin/env python3
"""Reads an exported file back with Python's own readers and prints what it holds.

read-export.py xlsx FILE  -> per sheet "== sheet NAME", then one line a row: cells joined by "|",
                             a number as "#value" followed by "@format" when it has a number format
read-export.py csv FILE   -> "bom" or "no bom", then one line a row: fields joined by "|"
"""
import csv
import io
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def read_xlsx(path):
    book = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    styles = ET.fromstring(book.read("xl/styles.xml"))
    formats = {int(f.get("numFmtId")): f.get("formatCode") for f in styles.findall("m:numFmts/m:numFmt", NS)}
    formats.update({2: "0.00"})
    xfs = [int(xf.get("numFmtId", "0")) for xf in styles.findall("m:cellXfs/m:xf", NS)]
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    for sheet in workbook.findall("m:sheets/m:sheet", NS):
        print("== sheet " + sheet.get("name"))
        data = ET.fromstring(book.read("xl/" + targets[sheet.get(REL)]))
        for row in data.findall("m:sheetData/m:row", NS):
            cells = {}
            for c in row.findall("m:c", NS):
                kind = c.get("t")
                if kind == "inlineStr":
                    text = "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
                elif kind == "s":
                    text = shared[int(c.find("m:v", NS).text)]
                elif kind == "str":
                    text = c.find("m:v", NS).text or ""
                else:
                    value = c.find("m:v", NS)
                    if value is None:
                        cells[column_index(c.get("r"))] = ""
                        continue
                    text = "#" + value.text
                    style = int(c.get("s", "0"))
                    fmt = formats.get(xfs[style]) if style < len(xfs) and xfs[style] else None
                    if fmt:
                        text += "@" + fmt
                cells[column_index(c.get("r"))] = text
            width = max(cells) + 1 if cells else 0
            print("|".join(cells.get(i, "") for i in range(width)))


def read_csv(path):
    raw = open(path, "rb").read()
    print("bom" if raw.startswith(b"\xef\xbb\xbf") else "no bom")
    text = raw.decode("utf-8-sig")
    for fields in csv.reader(io.StringIO(text, newline=""), delimiter=";"):
        print("|".join(fields))


if __name__ == "__main__":
    {"xlsx": read_xlsx, "csv": read_csv}[sys.argv[1]](sys.argv[2])
