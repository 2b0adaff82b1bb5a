// The number boxes: every numeric field behaves alike. The normal editing
// keys work, a key or a paste that would not leave a number changes
// nothing (a text is never cut short), a decimal comma becomes the decimal
// point as it is typed, and an amount pasted with its thousands separators
// becomes its digits. The box always shows what is sent.
#include "common/Inputs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// Runs the steps on the box: "type:TEXT", "paste:TEXT" (through the
// clipboard and Ctrl+V) or "key:NAME" (backspace, delete, home, end, or a
// Ctrl combination such as ctrl+a).
void run(QLineEdit &box, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(&box, arg);
        } else if (step.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(arg);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else if (arg.startsWith(QLatin1String("ctrl+"))) {
            QTest::keyClick(&box, arg.at(5).toLatin1(), Qt::ControlModifier);
        } else {
            static const QHash<QString, Qt::Key> keys = {{"backspace", Qt::Key_Backspace}, {"delete", Qt::Key_Delete},
                                                         {"home", Qt::Key_Home}, {"end", Qt::Key_End}};
            QVERIFY2(keys.contains(arg), qPrintable(step));
            QTest::keyClick(&box, keys.value(arg));
        }
    }
}

} // namespace

class TestInputs : public QObject {
    Q_OBJECT
private slots:
    void numberBoxes_data()
    {
        QTest::addColumn<QString>("kind");   // "score": 3 digits and 2 decimals; "amount": 8 digits
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("clipboard");   // after the steps, when checked
        // the normal editing keys
        QTest::newRow("select all, type") << "score" << "74.50" << QStringList{"key:ctrl+a", "type:150"} << "150" << "";
        QTest::newRow("backspace") << "score" << "12.5" << QStringList{"key:end", "key:backspace"} << "12." << "";
        QTest::newRow("delete") << "score" << "12.5" << QStringList{"key:home", "key:delete"} << "2.5" << "";
        QTest::newRow("cut") << "score" << "74.50" << QStringList{"key:ctrl+a", "key:ctrl+x"} << "" << "74.50";
        QTest::newRow("copy") << "amount" << "2500000" << QStringList{"key:ctrl+a", "key:ctrl+c"} << "2500000" << "2500000";
        QTest::newRow("cut and paste back") << "amount" << "2500000"
                                            << QStringList{"key:ctrl+a", "key:ctrl+x", "key:ctrl+v"} << "2500000" << "";
        QTest::newRow("undo") << "amount" << "25" << QStringList{"key:end", "type:0", "key:ctrl+z"} << "25" << "";
        // decimal comma and point
        QTest::newRow("comma typed") << "score" << "" << QStringList{"type:74,75"} << "74.75" << "";
        QTest::newRow("comma pasted") << "score" << "" << QStringList{"paste:74,75"} << "74.75" << "";
        QTest::newRow("point typed") << "score" << "" << QStringList{"type:74.75"} << "74.75" << "";
        QTest::newRow("second point ignored") << "score" << "" << QStringList{"type:1.2.3"} << "1.23" << "";
        QTest::newRow("third decimal ignored") << "score" << "85.50" << QStringList{"key:end", "type:1"} << "85.50" << "";
        QTest::newRow("fourth digit ignored") << "score" << "100" << QStringList{"key:end", "type:0"} << "100" << "";
        QTest::newRow("letters ignored") << "score" << "" << QStringList{"type:8a5x"} << "85" << "";
        // amounts
        QTest::newRow("grouped with points") << "amount" << "0" << QStringList{"key:ctrl+a", "paste:2.500.000"} << "2500000" << "";
        QTest::newRow("grouped with commas") << "amount" << "" << QStringList{"paste:2,500,000"} << "2500000" << "";
        QTest::newRow("blanks dropped") << "amount" << "" << QStringList{"paste: 2 500 000 "} << "2500000" << "";
        QTest::newRow("decimals refused whole") << "amount" << "7" << QStringList{"key:ctrl+a", "paste:1.5"} << "7" << "";
        QTest::newRow("point key ignored") << "amount" << "" << QStringList{"type:1.5"} << "15" << "";
        QTest::newRow("too long never cut") << "amount" << "" << QStringList{"paste:123456789"} << "" << "";
        QTest::newRow("ninth digit ignored") << "amount" << "" << QStringList{"type:123456789"} << "12345678" << "";
    }
    void numberBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, clipboard);
        QLineEdit box;
        if (kind == QLatin1String("score"))
            inputs::decimalNumber(&box, 3, 2);
        else
            inputs::wholeNumber(&box, 8);
        box.setText(start);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QGuiApplication::clipboard()->clear();
        run(box, steps);
        QCOMPARE(box.text(), shown);
        if (!clipboard.isEmpty())
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // 0 and empty are alike where a zero is refused.
    void zeroOrEmpty()
    {
        QLineEdit box;
        for (const char *t : {"", " ", "0", "000", "0.00"}) {
            box.setText(QLatin1String(t));
            QVERIFY2(inputs::isZeroOrEmpty(&box), t);
        }
        for (const char *t : {"1", "0.01", "10"}) {
            box.setText(QLatin1String(t));
            QVERIFY2(!inputs::isZeroOrEmpty(&box), t);
        }
        QLineEdit a, b(QStringLiteral("5"));
        inputs::zeroWhenEmpty({&a, &b});
        QCOMPARE(a.text(), QStringLiteral("0"));
        QCOMPARE(b.text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestInputs)
#include "test_inputs.moc"
