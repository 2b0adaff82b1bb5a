// Every screen and dialog opens centred over the main window and never
// larger than the screen's available area.
#include "common/Modal.h"
#include "reporting/PreviewDialog.h"
#include "submissions/GenerationScreen.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(QMargins)

class TestModal : public QObject {
    Q_OBJECT

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void placedGeometry_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("fits: centred over the main window")
            << QSize(400, 300) << screen << screen << QMargins() << QRect(600, 350, 400, 300);
        QTest::newRow("wider than the screen")
            << QSize(1662, 900) << screen << screen << QMargins() << QRect(0, 50, 1600, 900);
        QTest::newRow("larger than the screen, with a window frame")
            << QSize(2000, 1200) << screen << screen << QMargins(4, 30, 4, 4) << QRect(4, 30, 1592, 966);
        QTest::newRow("main window at the right edge: moved inside")
            << QSize(600, 400) << QRect(1200, 100, 800, 600) << screen << QMargins() << QRect(1000, 200, 600, 400);
        QTest::newRow("main window above the top: moved down")
            << QSize(600, 400) << QRect(100, -300, 800, 400) << screen << QMargins(0, 20, 0, 0) << QRect(200, 20, 600, 400);
        QTest::newRow("second screen to the right, under a task bar")
            << QSize(3000, 500) << QRect(1600, 0, 1280, 1024) << QRect(1600, 0, 1280, 984) << QMargins()
            << QRect(1600, 262, 1280, 500);
        QTest::newRow("no main window: the screen's centre")
            << QSize(400, 200) << QRect() << screen << QMargins() << QRect(600, 400, 400, 200);
    }
    void placedGeometry()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, over);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        QCOMPARE(::placedGeometry(wanted, over, available, frame), placed);
    }

    // The generation screen at its natural size is wider than a small
    // screen would be with its statements on one line: it wraps them, opens
    // inside the screen and its "Generate Data" button is within reach.
    void generationScreenFitsTheScreen()
    {
        ScriptedPlatform pf;
        QWidget main;
        main.setGeometry(available());
        main.show();
        TfmGeneratePengajuan s(&main);
        QRect geometry;
        bool buttonInside = false;
        QTimer::singleShot(0, [&] {
            geometry = s.frameGeometry();
            const QRect button(s.btnGenerate->mapTo(&s, QPoint(0, 0)), s.btnGenerate->size());
            buttonInside = s.rect().contains(button) && s.btnGenerate->isVisible();
            s.reject();
        });
        showModal(s);
        QVERIFY(available().contains(geometry));
        QVERIFY(buttonInside);
        QCOMPARE(geometry.center(), main.frameGeometry().center());
    }

    // A share of a main window larger than the screen, and a dialog that asks
    // for more than the screen has, are both clamped to it.
    void clampedToTheScreen_data()
    {
        QTest::addColumn<QSizeF>("share");
        QTest::newRow("90 % x 80 % of a main window larger than the screen") << QSizeF(0.9, 0.8);
        QTest::newRow("as designed: 3000 x 2000 asked") << QSizeF();
    }
    void clampedToTheScreen()
    {
        QFETCH(QSizeF, share);
        QWidget main;
        main.setGeometry(available().adjusted(-200, -100, 900, 700));
        QDialog d(&main);
        d.resize(3000, 2000);
        placeDialog(d, share);
        QVERIFY(d.width() <= available().width());
        QVERIFY(d.height() <= available().height());
        QVERIFY(available().contains(QRect(d.pos(), d.size())));
    }

    // A share of the main window that fits is kept exactly, centred over it.
    void shareOfTheMainWindow()
    {
        QWidget main;
        const QRect a = available();
        main.setGeometry(a.x() + 10, a.y() + 10, a.width() / 2, a.height() / 2);
        QDialog d(&main);
        placeDialog(d, QSizeF(0.5, 0.5));
        QCOMPARE(d.size(), QSize(qRound(main.width() * 0.5), qRound(main.height() * 0.5)));
        QVERIFY(qAbs(QRect(d.pos(), d.size()).center().x() - main.geometry().center().x()) <= 1);
        QVERIFY(qAbs(QRect(d.pos(), d.size()).center().y() - main.geometry().center().y()) <= 1);
    }

    // The report preview opens inside the screen as well.
    void previewFitsTheScreen()
    {
        ScriptedPlatform pf;
        QWidget main;
        main.setGeometry(available());
        reporting::PreviewDialog p(reporting::Document{}, QString(), QString(), &main);
        placeDialog(p, QSizeF(0.9, 0.9));
        QVERIFY(available().contains(QRect(p.pos(), p.size())));
    }
};

QTEST_MAIN(TestModal)
#include "test_modal.moc"
