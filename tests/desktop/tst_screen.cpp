#include "appicon.h"
#include "diary.h"
#include "notefolder.h"
#include "startup.h"
#include "testchild.h"
#include "testfiles.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowFits_data();
    void windowFits();
    void iconIsSharpWhenLarge();
};

namespace {

// The client area, 5505 by 5010 twips, in pixels at 96 dots per inch.
constexpr QSize ClientSize(367, 334);

// The fonts a case runs with: the system's, or none of the comic faces, or none of them and a
// sans taller than DejaVu Sans (Nimbus Sans, Debian testing's sans where DejaVu is not installed).
enum class Fonts { Comic, SystemSans, TallSans };

// A font set-up that hides both comic faces, as on a system that has neither; %1 is left for
// more rules.
constexpr char WithoutComic[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Comic Sans MS</string></patelt></pattern>
      <pattern><patelt name="family"><string>Comic Neue</string></patelt></pattern>
    </rejectfont>
  </selectfont>%1
</fontconfig>
)";

// The rule that makes Nimbus Sans the sans.
constexpr char NimbusSans[] = R"(
  <alias binding="strong">
    <family>sans-serif</family>
    <prefer><family>Nimbus Sans</family></prefer>
  </alias>)";

// The font set-up of fonts, written into folder; empty for the system's own.
QString writeFonts(Fonts fonts, const QTemporaryDir &folder)
{
    if (fonts == Fonts::Comic)
        return {};
    const QString path = folder.filePath(QStringLiteral("fonts.conf"));
    const QString rules =
        QString::fromLatin1(WithoutComic)
            .arg(fonts == Fonts::TallSans ? QLatin1String(NimbusSans) : QLatin1String());
    return TestFiles::write(path, rules.toUtf8()) ? path : QString();
}

} // namespace

void TestScreen::initTestCase()
{
    // As the diary does at start: the icon comes just after the first paint.
    finishStartUpAfterFirstPaint();
}

void TestScreen::windowFits_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<Fonts>("fonts");

    for (const char *scale : {"1", "1.5", "2"}) {
        QTest::addRow("scale %s", scale) << QString::fromLatin1(scale) << Fonts::Comic;
        QTest::addRow("scale %s, no comic font", scale)
            << QString::fromLatin1(scale) << Fonts::SystemSans;
        QTest::addRow("scale %s, no comic font, tall sans", scale)
            << QString::fromLatin1(scale) << Fonts::TallSans;
    }
}

// On a dense screen Qt scales the whole window, and a fallback font may be wider than the comic
// ones: the window keeps its proportions and every control still shows all of itself.
void TestScreen::windowFits()
{
    QFETCH(QString, scale);
    QFETCH(Fonts, fonts);

    const QTemporaryDir fontsFolder;
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    if (fonts != Fonts::Comic)
        changes.insert(QStringLiteral("FONTCONFIG_FILE"), writeFonts(fonts, fontsFolder));
    if (TestChild::runWithEnvironment(changes))
        return;

    const NoteFolder noteFolder;
    Diary diary(noteFolder);
    FormOrvane &window = diary.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowHandle()->devicePixelRatio(), scale.toDouble());
    QCOMPARE(window.size(), ClientSize);
    const QString family = QFontInfo(window.font()).family();
    if (fonts == Fonts::Comic)
        QVERIFY2(family.startsWith(QLatin1String("Comic")), qPrintable(family));
    else
        QCOMPARE(family, QFontInfo(QFont(QStringLiteral("sans-serif"))).family());
    if (fonts == Fonts::TallSans)
        QVERIFY2(family.startsWith(QLatin1String("Nimbus Sans")), qPrintable(family));

    // The calendar's top frame line lies one pixel above the client area, as laid out.
    const QRect client(0, -1, window.width(), window.height() + 1);
    QList<QRect> placed;
    for (const char *name :
         {"Calendar1", "Text1", "BtAnnuler", "BtEffacer", "BtValider", "BtQuitter"}) {
        const auto *control = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control && control->isVisible(), name);
        const QRect rect = control->geometry();
        QVERIFY2(client.contains(rect), name);
        for (const QRect &other : std::as_const(placed))
            QVERIFY2(!rect.intersects(other), name);
        placed.append(rect);
        QVERIFY2(control->minimumSizeHint().height() <= rect.height(), name);
    }
    const auto *calendar = window.findChild<QWidget *>(QStringLiteral("Calendar1"));
    QVERIFY(calendar->minimumSizeHint().width() <= calendar->width());

    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        // A caption is made smaller only where the window's font does not fit.
        if (fonts == Fonts::Comic)
            QCOMPARE(button->font(), window.font());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= room.width(),
                 qPrintable(button->text()));
        QVERIFY2(metrics.height() <= room.height(), qPrintable(button->text()));
    }
    // The window's own picture of the icon, once the icon has come, has a pixel for each of the
    // screen's.
    const auto *image = window.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QTRY_VERIFY(!image->pixmap().isNull());
    QCOMPARE(image->pixmap().deviceIndependentSize(), QSizeF(32, 32));
    QCOMPARE(image->pixmap().size(), QSize(32, 32) * scale.toDouble());
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// Sizes beyond the two drawn by hand come from the scalable drawing, not from a blown-up 32.
void TestScreen::iconIsSharpWhenLarge()
{
    const QIcon icon = appIcon();
    for (const int side : {16, 32, 48, 64, 128, 256})
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)),
                 qPrintable(QString::number(side)));

    const QImage large = icon.pixmap(256).toImage();
    QCOMPARE(large.size(), QSize(256, 256));
    const QImage blownUp = icon.pixmap(32).toImage().scaled(256, 256);
    QVERIFY(large.convertToFormat(QImage::Format_ARGB32) !=
            blownUp.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
