#!/usr/bin/python3
# Makes the corpus of spreadsheet files written by other programs. Run once
# by hand (it needs XlsxWriter, openpyxl, xlwt, LibreOffice and gnumeric); the
# files it makes are committed, and expect.py writes their expected cells.
#
#   python3 make_corpus.py && python3 expect.py
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl
import xlsxwriter
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def long_texts():
    # enough shared text for the xls string table to go on in CONTINUE
    # records, with 8-bit and 16-bit strings mixed
    return ["Baris %03d dengan keterangan yang cukup panjang %s" % (i, "\u0106" if i % 3 == 0 else "e") for i in range(1, 221)]


def xlsxwriter_book(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Data")
    date = wb.add_format({"num_format": "yyyy-mm-dd"})
    datetime_ = wb.add_format({"num_format": "yyyy-mm-dd hh:mm"})
    time = wb.add_format({"num_format": "hh:mm"})
    time_s = wb.add_format({"num_format": "hh:mm:ss"})
    pct = wb.add_format({"num_format": "0.0%"})
    wrap = wb.add_format({"text_wrap": True})
    bold = wb.add_format({"bold": True})
    for c, h in enumerate(["NIP", "Nama", "Nilai", "Tanggal", "Catatan"]):
        ws.write_string(0, c, h)
    ws.write_string(1, 0, "198501012010011001")
    ws.write_string(1, 1, "Ayu Lestari, S.E.")
    ws.write_number(1, 2, 4)
    ws.write_datetime(1, 3, datetime.datetime(2025, 3, 31), date)
    ws.write_string(1, 4, "baris satu\nbaris dua", wrap)
    ws.write_string(2, 0, "199002022015022002")
    ws.write_string(2, 1, "Budi  \"Bud\"\tO'Neil ")
    ws.write_number(2, 2, 1234.5)
    ws.write_datetime(2, 3, datetime.datetime(2025, 3, 31, 8, 30), datetime_)
    ws.write_rich_string(2, 4, "Kepala ", bold, "Dinas", " Kesehatan")
    ws.write_number(3, 0, 198501012010011001)
    ws.write_string(3, 1, "\u00c7atur \u00d1 \u2713")
    ws.write_number(3, 2, 0.1 + 0.2)
    ws.write_number(3, 3, 8.5 / 24, time)
    ws.write_number(3, 4, 0.125, pct)
    ws.write_string(4, 0, "197001012000011003")
    ws.write_number(4, 2, -7)
    ws.write_number(4, 3, 0, time_s)
    ws.write_number(4, 4, 1.5e20)
    ws.write_string(5, 0, "x")
    ws.write_boolean(5, 1, True)
    ws.write_boolean(5, 2, False)
    ws.write_formula(5, 3, "=C2*2", None, 8)
    ws.write_formula(5, 4, '="a"&"b"', None, "ab")
    ws.write_string(6, 0, "0012")
    ws.write_formula(6, 1, "=NA()", None, "#N/A")
    ws.write_formula(6, 2, "=1/0", None, "#DIV/0!")
    ws.write_datetime(6, 3, datetime.datetime(1900, 1, 15), date)
    ws.write_number(6, 4, 123456789012345)
    ws.merge_range(7, 0, 7, 1, "Gabung")
    ws.write_string(7, 2, "setelah gabung")
    ws.write_array_formula(7, 3, 7, 3, "{=SUM(C2:C3)}", None, 1238.5)
    ws.write_dynamic_array_formula(7, 4, 7, 4, "=_xlfn.XLOOKUP(4,C2:C4,C2:C4)", None, 4)
    ws.write_string(9, 0, "akhir")
    for i, t in enumerate(long_texts()):
        ws.write_string(10 + i, 1, t)
    wb.define_name("Nilai", "=Data!$C$2:$C$5")
    ws.print_area(0, 0, 9, 4)
    wb.add_worksheet("Lain").write_string(0, 0, "bukan ini")
    wb.close()


def openpyxl_book(path):
    # openpyxl writes part names as absolute paths and formulas without a
    # result; this one also uses the 1904 date system
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Data"
    ws.append(["NIP", "Nama", "Nilai", "Tanggal", "Waktu"])
    ws.append(["198501012010011001", "Ayu Lestari", 4, datetime.date(2025, 3, 31), datetime.time(8, 30)])
    ws.append(["199002022015022002", "Budi\nO'Neil", 1234.5, datetime.datetime(2025, 3, 31, 12, 0), datetime.time(0, 0)])
    ws.append([198501012010011001, True, -0.25, datetime.date(1904, 1, 2), "=C2*2"])
    ws["D2"].number_format = "dd/mm/yyyy"
    wb.create_sheet("Lain")["A1"] = "bukan ini"
    wb.save(path)


def xlwt_book(path):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Data")
    date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    time = xlwt.easyxf(num_format_str="hh:mm:ss")
    for c, h in enumerate(["NIP", "Nama", "Nilai", "Tanggal", "Catatan"]):
        ws.write(0, c, h)
    ws.write(1, 0, "198501012010011001")
    ws.write(1, 1, "\u00c7atur \u00d1 \u2713")
    ws.write(1, 2, 4)
    ws.write(1, 3, datetime.date(2025, 3, 31), date)
    ws.write(1, 4, "baris satu\nbaris dua")
    ws.write(2, 0, 198501012010011001)
    ws.write(2, 1, True)
    ws.write(2, 2, 1234.5)
    ws.write(2, 3, datetime.time(8, 30), time)
    ws.write(2, 4, -7)
    ws.write(3, 2, 0.1 + 0.2)
    ws.write(3, 3, 100)
    ws.write(3, 4, 1.5e20)
    for i, t in enumerate(long_texts()):
        ws.write(5 + i, 1, t)
    wb.add_sheet("Lain").write(0, 0, "bukan ini")
    wb.save(path)


def convert(tool, source, target):
    out = tempfile.mkdtemp()
    try:
        if tool == "soffice":
            ext = os.path.splitext(target)[1][1:]
            filt = {"xlsm": 'xlsm:Calc MS Excel 2007 VBA XML', "xls": "xls:MS Excel 97"}.get(ext, ext)
            subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + out + "/profile",
                            "--convert-to", filt, "--outdir", out, source], check=True, capture_output=True)
            made = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + "." + ext)
        else:
            made = os.path.join(out, os.path.basename(target))
            # the Excel 95 file is BIFF7, which gnumeric still writes
            kind = ["--export-type=Gnumeric_Excel:excel_biff7"] if target.endswith("-excel95.xls") else []
            subprocess.run(["ssconvert"] + kind + [source, made], check=True, capture_output=True)
        shutil.move(made, target)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def main():
    work = tempfile.mkdtemp()
    source = os.path.join(work, "sumber.xlsx")
    xlsxwriter_book(source)
    shutil.copy(source, os.path.join(HERE, "xlsxwriter.xlsx"))
    openpyxl_book(os.path.join(HERE, "openpyxl-1904.xlsx"))
    xlwt_book(os.path.join(HERE, "xlwt.xls"))
    for ext in ["xlsx", "xlsm", "ods", "xls"]:
        convert("soffice", source, os.path.join(HERE, "libreoffice." + ext))
    for name in ["gnumeric.xlsx", "gnumeric.ods", "gnumeric.xls", "gnumeric-excel95.xls"]:
        convert("ssconvert", source, os.path.join(HERE, name))
    # an Excel 97-2003 file: the example that Debian's python3-xlrd ships
    files = subprocess.run(["dpkg", "-L", "python3-xlrd"], check=True, capture_output=True, text=True).stdout.split()
    shutil.copy([f for f in files if f.endswith("/namesdemo.xls")][0], os.path.join(HERE, "excel-namesdemo.xls"))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
