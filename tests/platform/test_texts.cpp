// The desktop's own texts speak Indonesian: the buttons of the real message
// boxes and the labels and buttons of the file dialogs.
#include "platform/IndonesianTexts.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `act` on the first visible dialog of type T once it is shown.
template <typename T>
void whenShown(std::function<void(T &)> act)
{
    // The dialog is opened by a blocking call made after this returns. Its modal event loop still
    // fires this timer, so every 20 ms the top-level windows are searched until one fits.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // qobject_cast skips windows of another type; hidden ones are skipped as well.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                // The timer is stopped before act runs, so act runs once even if it opens another
                // event loop.
                timer->stop();
                timer->deleteLater();
                act(*d);
                return;
            }
    });
    timer->start();
}

// Only visible buttons are counted, and the sort makes the result independent of the order in
// which the platform lays them out.
QStringList buttonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (const QAbstractButton *b : buttons)
        if (b->isVisible())
            out << b->text();
    out.sort();
    return out;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    // Installing the texts before any dialog is built lets each slot see the Indonesian texts.
    void initTestCase() { platformtexts::install(); }

    void table_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        // Each row gives a translation context, the English source and the expected Indonesian
        // text; a source with no entry comes back unchanged.
        QTest::newRow("yes") << "QPlatformTheme" << "&Yes" << "&Ya";
        QTest::newRow("no") << "QPlatformTheme" << "&No" << "&Tidak";
        QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "Batal";
        QTest::newRow("look in") << "QFileDialog" << "Look in:" << "Lihat di:";
        QTest::newRow("file name") << "QFileDialog" << "File &name:" << "&Nama file:";
        QTest::newRow("files of type") << "QFileDialog" << "Files of type:" << "Jenis file:";
        QTest::newRow("replace") << "QFileDialog" << "%1 already exists.\nDo you want to replace it?"
                                 << "%1 sudah ada.\nTimpa file tersebut?";
        QTest::newRow("paste") << "QLineEdit" << "&Paste" << "T&empel";
        QTest::newRow("unknown text stays") << "QFileDialog" << "Something else" << "Something else";
    }
    void table()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        // translate takes the context and the source as C strings, so both are converted here.
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData()), shown);
    }

    void messageBoxButtons()
    {
        // message and openFile block until the callback queued by whenShown closes the dialog.
        QtPlatform p;
        QStringList buttons;
        whenShown<QMessageBox>([&](QMessageBox &m) {
            buttons = buttonTexts(m.buttons());
            // Clicking No is what makes message return Answer::No.
            m.button(QMessageBox::No)->click();
        });
        QCOMPARE(p.message(MsgKind::Question, QStringLiteral("Tutup Aplikasi?"), nullptr), Answer::No);
        QCOMPARE(buttons, (QStringList{"&Tidak", "&Ya"}));
        whenShown<QMessageBox>([&](QMessageBox &m) {
            buttons = buttonTexts(m.buttons());
            m.accept();
        });
        // A warning offers a single OK button, whose text stays in English.
        p.message(MsgKind::Warning, QStringLiteral("Inputkan tahun yang valid!"), nullptr);
        QCOMPARE(buttons, QStringList{"OK"});
    }

    void fileDialog()
    {
        QtPlatform p;
        QStringList labels, buttons;
        whenShown<QFileDialog>([&](QFileDialog &d) {
            // Finding the labels by object name requires the widget-based Qt file dialog; a native
            // dialog has no such children.
            for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                labels << d.findChild<QLabel *>(QLatin1String(name))->text();
            buttons = buttonTexts(d.findChild<QDialogButtonBox *>()->buttons());
            // Rejecting the dialog makes openFile return an empty string.
            d.reject();
        });
        FileDialogSpec spec;
        spec.title = QStringLiteral("Import Data Gaji ( pilih file export dari aplikasi gaji taspen)");
        // A filter is written as label, bar, then pattern.
        spec.filters = {QStringLiteral("File Gaji Export Taspen XLS|*.xls")};
        QCOMPARE(p.openFile(spec, nullptr), QString());
        QCOMPARE(labels, (QStringList{"Lihat di:", "&Nama file:", "Jenis file:"}));
        QCOMPARE(buttons, (QStringList{"&Buka", "Batal"}));
    }
};

QTEST_MAIN(TestTexts)
#include "test_texts.moc"
