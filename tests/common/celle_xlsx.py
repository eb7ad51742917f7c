#!/usr/bin/python3
"""Prints as JSON what a spreadsheet file holds, read by openpyxl: the document
properties and, for each sheet, its frozen cell, column widths and every cell of its used
area with its type (s text, n number, d date, b boolean, e error), value, number format
and boldness. Values of formulas are the ones the file stores."""
import datetime
import json
import sys

import openpyxl


def cella(c):
    v = c.value
    if v is None:
        return {"t": ""}
    if isinstance(v, bool):
        t = "b"
    elif isinstance(v, (int, float)):
        t = "n"
    elif isinstance(v, (datetime.datetime, datetime.date)):
        t, v = "d", v.isoformat()
    elif isinstance(v, str):
        t = "e" if c.data_type == "e" else "s"
    else:
        t, v = "s", str(v)
    return {"t": t, "v": v, "f": c.number_format, "g": bool(c.font and c.font.b)}


def main():
    wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
    p = wb.properties
    uscita = {
        "proprieta": {
            "titolo": p.title or "",
            "oggetto": p.subject or "",
            "autore": p.creator or "",
            "commenti": p.description or "",
            "parole": p.keywords or "",
            "creato": p.created.isoformat() if p.created else "",
        },
        "fogli": [],
    }
    for ws in wb.worksheets:
        uscita["fogli"].append({
            "nome": ws.title,
            "blocco": ws.freeze_panes or "",
            "larghezze": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "righe": [[cella(c) for c in riga] for riga in ws.iter_rows(min_row=1, min_col=1)],
        })
    json.dump(uscita, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
