#!/usr/bin/python3
# Writes beside each file of the corpus its expected cells (<file>.json), as
# readers independent of this program read the first worksheet: openpyxl for
# xlsx and xlsm, xlrd for xls, odfpy for ods. Each cell is [kind, text] under
# its address, with the texts the imports use: t text, n number (general
# format, 15 significant digits), d date or time (yyyy-mm-dd, yyyy-mm-dd
# hh:mm:ss, hh:mm:ss), b boolean (True/False), e error value, f a formula
# saved without its result (its formula as text).
import datetime
import glob
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))


def number_text(v):
    v = float(v)
    if v == 0:
        return "0"
    if abs(v) < 1e15 and v == int(v):
        return str(int(v))
    return ("%.15g" % v).replace("e", "E")


def time_text(h, m, s):
    return "%02d:%02d:%02d" % (h, m, s)


def date_text(v):
    if isinstance(v, datetime.datetime):
        # whole seconds, as the program rounds them
        v = v + datetime.timedelta(microseconds=500000) if v.microsecond >= 500000 else v
        d = v.strftime("%Y-%m-%d")
        return d if (v.hour, v.minute, v.second) == (0, 0, 0) else d + " " + time_text(v.hour, v.minute, v.second)
    if isinstance(v, datetime.date):
        return v.strftime("%Y-%m-%d")
    if isinstance(v, datetime.time):
        return time_text(v.hour, v.minute, v.second)
    raise TypeError(v)


def address(row, col):  # 0-based
    letters = ""
    col += 1
    while col:
        col, rem = divmod(col - 1, 26)
        letters = chr(65 + rem) + letters
    return "%s%d" % (letters, row + 1)


def read_openpyxl(path):
    import openpyxl
    values = openpyxl.load_workbook(path, data_only=True)
    formulas = openpyxl.load_workbook(path, data_only=False)
    ws = [s for s in values.worksheets][0]
    wf = formulas[ws.title]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                f = wf[c.coordinate].value
                if isinstance(f, str) and f.startswith("="):
                    cells[c.coordinate] = ["f", f]
                continue
            if isinstance(v, bool):
                cells[c.coordinate] = ["b", "True" if v else "False"]
            elif isinstance(v, (int, float)):
                cells[c.coordinate] = ["n", number_text(v)]
            elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                cells[c.coordinate] = ["d", date_text(v)]
            elif c.data_type == "e":
                cells[c.coordinate] = ["e", v]
            elif v != "":
                cells[c.coordinate] = ["t", v]
    return "openpyxl " + openpyxl.__version__, cells


def read_xlrd(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    cells = {}
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            t, v = cell.ctype, cell.value
            if t == xlrd.XL_CELL_TEXT and v != "":
                cells[address(r, c)] = ["t", v]
            elif t == xlrd.XL_CELL_NUMBER:
                cells[address(r, c)] = ["n", number_text(v)]
            elif t == xlrd.XL_CELL_DATE:
                if book.datemode == 0 and 1 <= v < 60:
                    # xlrd leaves the serials before 1900-03-01 to the caller:
                    # Excel shows serial 1 as 1900-01-01
                    early = datetime.datetime(1899, 12, 31) + datetime.timedelta(days=v)
                    y, mo, d, h, mi, s = early.timetuple()[:6]
                else:
                    y, mo, d, h, mi, s = xlrd.xldate_as_tuple(v, book.datemode)
                if y == 0:
                    text = time_text(h, mi, s)
                else:
                    text = date_text(datetime.datetime(y, mo, d, h, mi, s))
                cells[address(r, c)] = ["d", text]
            elif t == xlrd.XL_CELL_BOOLEAN:
                cells[address(r, c)] = ["b", "True" if v else "False"]
            elif t == xlrd.XL_CELL_ERROR:
                cells[address(r, c)] = ["e", xlrd.error_text_from_code[v]]
    return "xlrd " + xlrd.__VERSION__, cells


def read_odfpy(path):
    from odf import opendocument, table, teletype, text
    from odf.namespaces import TABLENS, OFFICENS
    calcext = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"
    doc = opendocument.load(path)
    first = doc.getElementsByType(table.Table)[0]
    cells = {}
    rowno = 0

    def rows(node):
        for ch in node.childNodes:
            if not hasattr(ch, "qname"):
                continue
            if ch.qname == (TABLENS, "table-row"):
                yield ch
            elif ch.qname[0] == TABLENS and ch.qname[1] in ("table-header-rows", "table-row-group", "table-rows"):
                yield from rows(ch)

    for row in rows(first):
        rrep = int(row.getAttrNS(TABLENS, "number-rows-repeated") or 1)
        col = 0
        for cell in row.childNodes:
            if not hasattr(cell, "qname") or cell.qname not in ((TABLENS, "table-cell"), (TABLENS, "covered-table-cell")):
                continue
            crep = int(cell.getAttrNS(TABLENS, "number-columns-repeated") or 1)
            vt = cell.getAttrNS(OFFICENS, "value-type")
            paragraphs = [teletype.extractText(p) for p in cell.childNodes if getattr(p, "qname", None) == (text.TEXTNS, "p")]
            value = None
            if cell.attributes.get((calcext, "value-type")) == "error":
                value = ["e", "\n".join(paragraphs)]
            elif vt in ("float", "percentage", "currency"):
                value = ["n", number_text(cell.getAttrNS(OFFICENS, "value"))]
            elif vt == "date":
                v = cell.getAttrNS(OFFICENS, "date-value")
                value = ["d", date_text(datetime.datetime.fromisoformat(v) if "T" in v else datetime.date.fromisoformat(v))]
            elif vt == "time":
                m = re.match(r"PT(\d+)H(\d+)M(\d+(?:\.\d*)?)S", cell.getAttrNS(OFFICENS, "time-value"))
                secs = round(int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3)))
                value = ["d", time_text(secs // 3600, secs // 60 % 60, secs % 60)]
            elif vt == "boolean":
                value = ["b", "True" if cell.getAttrNS(OFFICENS, "boolean-value") == "true" else "False"]
            else:
                sv = cell.getAttrNS(OFFICENS, "string-value")
                s = sv if sv is not None else "\n".join(paragraphs)
                if s:
                    value = ["t", s]
            if value:
                for i in range(rrep):
                    for k in range(crep):
                        cells[address(rowno + i, col + k)] = value
            col += crep
        rowno += rrep
    return "odfpy", cells


def main():
    for path in sorted(glob.glob(os.path.join(HERE, "*"))):
        ext = os.path.splitext(path)[1]
        reader = {".xlsx": read_openpyxl, ".xlsm": read_openpyxl, ".xls": read_xlrd, ".ods": read_odfpy}.get(ext)
        if not reader:
            continue
        name, cells = reader(path)
        with open(path + ".json", "w", encoding="utf-8") as f:
            json.dump({"reader": name, "cells": cells}, f, ensure_ascii=False, indent=0, sort_keys=True)
            f.write("\n")
        print(os.path.basename(path), name, len(cells))


if __name__ == "__main__":
    main()
