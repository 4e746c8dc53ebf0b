#!/usr/bin/env python3
"""Reads an XLSX workbook with Python's own zip and XML parsers, as a check that does not
share code with the writer: fails (exit 1) where a spreadsheet program would have to repair
the file, and prints the sheets' cells and charts as JSON:
{"sheets": [{"name": ..., "cells": [[row, column, value], ...], "charts": [["bar", ...], ...]}]}
Rows and columns count from 0; a number is a JSON number, a text a JSON string."""
import json
import posixpath
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "pr": "http://schemas.openxmlformats.org/package/2006/relationships",
    "ct": "http://schemas.openxmlformats.org/package/2006/content-types",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
}


def fail(text):
    print(text, file=sys.stderr)
    sys.exit(1)


def relations(archive, part):
    folder, name = posixpath.split(part)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    if rels not in archive.namelist():
        return {}
    found = {}
    for rel in ET.fromstring(archive.read(rels)).findall("pr:Relationship", NS):
        if rel.get("TargetMode") == "External":
            continue
        target = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
        if target not in archive.namelist():
            fail(f"{rels}: {target} is missing")
        found[rel.get("Id")] = target
    return found


def cell_position(reference):
    letters, digits = re.fullmatch(r"([A-Z]+)([0-9]+)", reference).groups()
    column = 0
    for letter in letters:
        column = column * 26 + ord(letter) - ord("A") + 1
    return int(digits) - 1, column - 1


def main(path):
    with zipfile.ZipFile(path) as archive:
        broken = archive.testzip()
        if broken:
            fail(f"{broken}: bad CRC")
        names = archive.namelist()
        for name in names:
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    ET.fromstring(archive.read(name))
                except ET.ParseError as error:
                    fail(f"{name}: {error}")
        types = ET.fromstring(archive.read("[Content_Types].xml"))
        defaults = {d.get("Extension") for d in types.findall("ct:Default", NS)}
        overrides = {o.get("PartName").lstrip("/") for o in types.findall("ct:Override", NS)}
        for name in names:
            if name not in overrides and name.rsplit(".", 1)[-1] not in defaults:
                fail(f"{name}: no content type")
        for name in overrides:
            if name not in names:
                fail(f"[Content_Types].xml names the missing part {name}")
        relations(archive, "")
        book = "xl/workbook.xml"
        book_rels = relations(archive, book)
        shared = []
        for target in book_rels.values():
            if target.endswith("sharedStrings.xml"):
                for item in ET.fromstring(archive.read(target)).findall("m:si", NS):
                    shared.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
        sheets = []
        for sheet in ET.fromstring(archive.read(book)).find("m:sheets", NS):
            part = book_rels[sheet.get("{%s}id" % NS["r"])]
            cells = []
            for cell in ET.fromstring(archive.read(part)).iter("{%s}c" % NS["m"]):
                value = cell.find("m:v", NS)
                if value is None:
                    continue
                row, column = cell_position(cell.get("r"))
                kind = cell.get("t", "n")
                if kind == "s":
                    cells.append([row, column, shared[int(value.text)]])
                elif kind == "n":
                    try:
                        cells.append([row, column, float(value.text)])
                    except ValueError:
                        fail(f"{part}: {cell.get('r')} holds {value.text!r}, not a number")
                else:
                    cells.append([row, column, value.text])
            charts = []
            for drawing in relations(archive, part).values():
                for chart in relations(archive, drawing).values():
                    plot = ET.fromstring(archive.read(chart)).find("c:chart/c:plotArea", NS)
                    charts.append([child.tag.split("}")[1].replace("Chart", "") for child in plot
                                   if child.tag.endswith("Chart")])
            sheets.append({"name": sheet.get("name"), "cells": cells, "charts": charts})
        print(json.dumps({"sheets": sheets}))


if __name__ == "__main__":
    main(sys.argv[1])
