// The shared grid keeps its fixed columns in place while the others scroll
// sideways, and a screen reader can read it.
#include "common/DataGrid.h"
#include "support/ReportFixtures.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// rows with a key, an NIP, a name and twenty wide amount columns
ResultSet wideRows(int count)
{
    QStringList fields{QStringLiteral("id"), QStringLiteral("nip"), QStringLiteral("nama")};
    for (int c = 0; c < 20; ++c)
        fields << QStringLiteral("jumlah%1").arg(c);
    std::vector<fixtures::Row> rows;
    for (int r = 0; r < count; ++r) {
        fixtures::Row row;
        row.insert(QStringLiteral("id"), QString::number(100 + r));
        row.insert(QStringLiteral("nip"), QStringLiteral("19850101201001%1").arg(1000 + r));
        row.insert(QStringLiteral("nama"), QStringLiteral("Pegawai Nomor %1").arg(r + 1));
        for (int c = 0; c < 20; ++c)
            row.insert(QStringLiteral("jumlah%1").arg(c), QStringLiteral("12,345,678,%1").arg(c));
        rows.push_back(row);
    }
    return fixtures::toResultSet(fields, rows);
}

void fill(DataGrid &g, int rows, int fixed)
{
    QStringList headers{QStringLiteral("NIP"), QStringLiteral("Nama Lengkap")}, fields{QStringLiteral("nip"), QStringLiteral("nama")};
    for (int c = 0; c < 20; ++c) {
        headers << QStringLiteral("Jumlah %1").arg(c);
        fields << QStringLiteral("jumlah%1").arg(c);
    }
    g.fill(wideRows(rows), QStringLiteral("id"), headers, fields, fixed);
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    // The fixed columns (the key and "No." as the list screens have them,
    // and a third where a grid names three) stay where they are when the
    // grid is scrolled to its right end; the others scroll.
    void fixedColumnsStayInPlace_data()
    {
        QTest::addColumn<int>("fixed");
        QTest::newRow("key and No.") << 2;
        QTest::newRow("key, No. and NIP") << 3;
    }
    void fixedColumnsStayInPlace()
    {
        QFETCH(int, fixed);
        DataGrid g;
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        fill(g, 40, fixed);
        QTableView *f = g.frozenView();
        QVERIFY(f->isVisible());
        int width = 0;
        QCOMPARE(g.model()->columnCount(), 24);
        for (int c = 0; c < 24; ++c) {
            QCOMPARE(f->isColumnHidden(c), c >= fixed);
            if (c < fixed) {
                QCOMPARE(f->columnWidth(c), g.columnWidth(c));
                width += g.columnWidth(c);
            }
        }
        QCOMPARE(g.frozenWidth(), width);
        QCOMPARE(f->width(), width);
        QCOMPARE(f->geometry().left(), g.viewport()->geometry().left());
        const QModelIndex no = g.model()->index(5, 1);
        const int before = f->visualRect(no).left();

        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QVERIFY(g.horizontalScrollBar()->value() > 0);
        // the grid itself moved "No." out of sight, the fixed view kept it
        QVERIFY(g.visualRect(no).right() < 0);
        QCOMPARE(f->visualRect(no).left(), before);
        QCOMPARE(f->model()->data(no).toString(), QStringLiteral("6"));
        // and scrolls down with the grid
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        QCOMPARE(f->verticalScrollBar()->value(), g.verticalScrollBar()->value());

        // moving to a scrolling column brings it out from under the fixed ones
        const QModelIndex first = g.model()->index(0, fixed);
        g.setCurrentIndex(first);
        QVERIFY(g.visualRect(first).left() >= g.frozenWidth());
        QCOMPARE(f->currentIndex(), first);   // one selection for both
    }

    // A column widened by its sizing follows in the fixed view; an empty
    // grid has no fixed view.
    void widthsAndEmptyGrid()
    {
        DataGrid g;
        g.resize(400, 200);
        g.show();
        fill(g, 3, 2);
        g.setColumnWidth(1, 90);
        QCOMPARE(g.frozenView()->columnWidth(1), 90);
        QCOMPARE(g.frozenView()->width(), 90);
        g.showEmpty();
        QVERIFY(g.frozenView()->isHidden());
        fill(g, 1, 2);
        QVERIFY(!g.frozenView()->isHidden());
    }

    // A double-click or right-click on a fixed column acts on its row like
    // one on the grid.
    void fixedColumnsActLikeTheGrid()
    {
        DataGrid g;
        g.resize(500, 300);
        g.setContextMenuPolicy(Qt::CustomContextMenu);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        fill(g, 10, 2);
        QSignalSpy activated(&g, &DataGrid::rowActivated);
        QSignalSpy menu(&g, &QWidget::customContextMenuRequested);
        QTableView *f = g.frozenView();
        const QPoint cell = f->visualRect(f->model()->index(3, 1)).center();
        QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(g.currentDataRow(), 3);   // a click there selects the row in the grid
        emit f->doubleClicked(f->model()->index(5, 1));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), 5);
        QCOMPARE(g.currentDataRow(), 5);
        emit f->customContextMenuRequested(cell);
        QCOMPARE(menu.size(), 1);
        // at the same place of the grid's rows
        QCOMPARE(menu.first().first().toPoint(), g.viewport()->mapFromGlobal(f->viewport()->mapToGlobal(cell)));
        QCOMPARE(g.indexAt(menu.first().first().toPoint()).row(), 3);
    }

    // The amounts the lists show: Indonesian grouping; a text the server
    // already grouped stays as it is (never read as a decimal number).
    void amountCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << "2500000" << "2.500.000";
        QTest::newRow("small") << "800" << "800";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("negative") << "-1234" << "-1.234";
        QTest::newRow("decimal from the server") << "1500000.00" << "1.500.000";
        QTest::newRow("already grouped") << "800.000" << "800.000";
        QTest::newRow("already grouped, long") << "2.500.000" << "2.500.000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("text") << "-" << "-";
    }
    void amountCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(cellformat::amount(value), shown);
    }

    // A screen reader reads the grid through the accessibility layer: the
    // column titles and every cell's text. The cells it read leave one
    // persistent index each behind; their hash values stay apart, so that
    // closing the screen after reading the whole salary grid (2 904 x 24
    // cells) is not quadratic in the cells read.
    void screenReaderReadsTheGrid()
    {
        DataGrid g;
        g.resize(500, 300);
        g.show();
        fill(g, 3, 2);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&g);
        QVERIFY(iface);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 24);
        QCOMPARE(table->columnDescription(2), QStringLiteral("NIP"));
        QCOMPARE(table->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("Pegawai Nomor 2"));
        QCOMPARE(table->cellAt(2, 4)->text(QAccessible::Name), QStringLiteral("12,345,678,0"));

        GridModel m;
        std::vector<QStringList> rows(2904, QStringList(24, QStringLiteral("x")));
        m.reset(24, QStringList(24, QString()), std::move(rows), 2);
        QSet<size_t> hashes;
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c) {
                const QModelIndex i = m.index(r, c);
                QCOMPARE(i, m.index(r, c));   // the same cell, the same index
                hashes.insert(qHash(i, 0));
            }
        QCOMPARE(hashes.size(), 2904 * 24);
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
