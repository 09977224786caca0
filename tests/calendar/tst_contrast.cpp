#include "contrast.h"

#include <QTest>

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void readableColourReachesTheMinimum_data();
    void readableColourReachesTheMinimum();
};

void TestContrast::ratioOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // WCAG's own figures: black on white is 21 : 1, #767676 the lightest grey at 4.5 : 1.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor("#336699") << QColor("#336699") << 1.0;
    QTest::newRow("grey 767676") << QColor("#767676") << QColor(Qt::white) << 4.54;
    QTest::newRow("grey 777777") << QColor("#777777") << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("pure blue") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestContrast::ratioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void TestContrast::readableColourReachesTheMinimum_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("kept");

    QTest::newRow("already readable")
        << QColor(Qt::darkRed) << QList<QColor>{Qt::white} << 4.5 << true;
    QTest::newRow("red darkened on white")
        << QColor(Qt::red) << QList<QColor>{Qt::white} << 7.0 << false;
    QTest::newRow("blue lightened on black")
        << QColor(Qt::blue) << QList<QColor>{Qt::black} << 4.5 << false;
    QTest::newRow("against two backgrounds")
        << QColor(Qt::red) << QList<QColor>{Qt::white, QColor("#eeeeee")} << 4.5 << false;
    // Nothing of a mid grey reads 7 : 1 against both: the better of black and white.
    QTest::newRow("out of reach") << QColor(Qt::red) << QList<QColor>{Qt::black, Qt::white} << 7.0
                                  << false;
}

void TestContrast::readableColourReachesTheMinimum()
{
    QFETCH(QColor, wanted);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(double, minimum);
    QFETCH(bool, kept);

    const QColor chosen = readableColour(wanted, backgrounds, minimum);
    QCOMPARE(chosen == wanted, kept);
    double worst = 21.0;
    for (const QColor &background : backgrounds)
        worst = qMin(worst, contrastRatio(chosen, background));
    if (QTest::currentDataTag() == QByteArray("out of reach")) {
        QVERIFY(chosen == QColor(Qt::black) || chosen == QColor(Qt::white));
        return;
    }
    QVERIFY2(worst >= minimum, qPrintable(QString::number(worst)));
    // The hue is kept where it can reach the minimum.
    if (wanted.hsvSaturation() > 0)
        QCOMPARE(chosen.hslHue(), wanted.hslHue());
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
