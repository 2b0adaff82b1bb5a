// Spreadsheet files written by other programs (corpus/: LibreOffice,
// gnumeric, openpyxl, XlsxWriter, xlwt, and an Excel file that a Debian
// package ships), each read cell by cell and compared with the cells that a
// reader independent of this program read from it once (corpus/*.json, made
// by corpus/expect.py): the same cells, the same texts, stored the same way.
#include "spreadsheet/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QString corpusDir() { return QStringLiteral(TPP_SOURCE_ROOT "/tests/spreadsheet/corpus"); }

// How a cell was stored, as the expectations write it.
QString kindLetter(sheet::CellKind k)
{
    switch (k) {
    case sheet::CellKind::Empty: return QStringLiteral("-");
    case sheet::CellKind::Text: return QStringLiteral("t");
    case sheet::CellKind::Number: return QStringLiteral("n");
    case sheet::CellKind::Date: return QStringLiteral("d");
    case sheet::CellKind::Bool: return QStringLiteral("b");
    case sheet::CellKind::Error: return QStringLiteral("e");
    case sheet::CellKind::Formula: return QStringLiteral("f");
    }
    return QStringLiteral("?");
}

// "B7 t Ayu" for every cell with a value, in a stable order.
QStringList lines(const QMap<QString, QString> &cells)
{
    QStringList out;
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        out << it.key() + QLatin1Char(' ') + it.value();
    return out;
}

} // namespace

class TestCorpus : public QObject {
    Q_OBJECT
private slots:
    void sameCellsAsAnIndependentReader_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = QDir(corpusDir()).entryList({"*.xlsx", "*.xlsm", "*.xls", "*.ods"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << f;
    }
    void sameCellsAsAnIndependentReader()
    {
        QFETCH(QString, file);
        QFile json(corpusDir() + QLatin1Char('/') + file + QStringLiteral(".json"));
        QVERIFY2(json.open(QIODevice::ReadOnly), qPrintable(json.fileName()));
        const QJsonObject cells = QJsonDocument::fromJson(json.readAll()).object().value(QLatin1String("cells")).toObject();
        QMap<QString, QString> expected;
        for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
            const QJsonArray v = it.value().toArray();
            expected.insert(it.key(), v.at(0).toString() + QLatin1Char(' ') + v.at(1).toString());
        }

        const sheet::SheetData d = sheet::readFirstSheet(corpusDir() + QLatin1Char('/') + file);
        QCOMPARE(d.fileName(), file);
        QMap<QString, QString> read;
        for (int r = 0; r < d.rowCount(); ++r)
            for (int c = 0; c < d.columnCount(); ++c)
                if (d.kind(r, c) != sheet::CellKind::Empty)
                    read.insert(sheet::cellName(d.fileRow(r), d.fileColumn(c)), kindLetter(d.kind(r, c)) + QLatin1Char(' ') + d.text(r, c));
        QCOMPARE(lines(read), lines(expected));
    }
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "test_corpus.moc"
