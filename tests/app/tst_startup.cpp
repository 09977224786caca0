#include "startup.h"
#include "testchild.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void iconComesOnceAfterFirstPaint_data();
    void iconComesOnceAfterFirstPaint();
};

namespace {

// Notes whether the application had an icon when a window painted for the first time.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QWidget *window) : m_window(window) { window->installEventFilter(this); }

    bool painted = false;
    bool iconAtFirstPaint = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !painted) {
            painted = true;
            iconAtFirstPaint = !QApplication::windowIcon().isNull();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void TestStartUp::iconComesOnceAfterFirstPaint_data()
{
    QTest::addColumn<bool>("warningFirst");
    QTest::newRow("the window first") << false;
    QTest::newRow("a warning before the window") << true;
}

// The icon is built just after the first window has painted, never before it, and once: the
// first window, a warning shown at start-up or the diary's own, and every later one show the
// same icon, with all its sizes.
void TestStartUp::iconComesOnceAfterFirstPaint()
{
    QFETCH(bool, warningFirst);
    // In a process of its own, whose application has had no icon yet.
    if (TestChild::runWithEnvironment({}))
        return;

    finishStartUpAfterFirstPaint();
    std::unique_ptr<QWidget> first;
    if (warningFirst) {
        first = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Orvane"),
                                              QStringLiteral("Impossible de lire le fichier"));
    } else {
        first = std::make_unique<QWidget>();
    }
    const PaintProbe firstProbe(first.get());
    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first.get()));
    QTRY_VERIFY(firstProbe.painted);
    QVERIFY(!firstProbe.iconAtFirstPaint);

    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const qint64 icon = QApplication::windowIcon().cacheKey();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QCOMPARE(first->windowIcon().cacheKey(), icon);

    // A later window's paint builds nothing again.
    QWidget second;
    const PaintProbe secondProbe(&second);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QTRY_VERIFY(secondProbe.painted);
    QVERIFY(secondProbe.iconAtFirstPaint);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon);
    QCOMPARE(second.windowIcon().cacheKey(), icon);
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
