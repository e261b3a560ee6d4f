/*
 * Checks that CpuInfo::parse reads only the first processor block of cpuinfo-style text and
 * collapses runs of spaces in the model name. It also checks that revision() packs model and
 * stepping, and that missing fields or empty input leave the defaults.
 */
#include "CpuInfo.h"
#include "TestMain.h"

class TestCpuInfo : public QObject
{
    Q_OBJECT
private slots:
    void parseFirstEntry()
    {
        const QByteArray text = "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                                "model\t\t: 85\nmodel name\t: Intel(R)   Xeon(R) CPU @ 2.20GHz\n"
                                "stepping\t: 7\n\nprocessor\t: 1\nmodel name\t: Other\n"
                                "cpu family\t: 9\n";
        const CpuInfo info = CpuInfo::parse(text);
        QCOMPARE(info.modelName, QString("Intel(R) Xeon(R) CPU @ 2.20GHz"));
        QCOMPARE(info.family, 6);
        QCOMPARE(info.model, 85);
        QCOMPARE(info.stepping, 7);
        // Model 85 goes above stepping 7: 85 × 256 + 7 = 21767.
        QCOMPARE(info.revision(), (85 << 8) | 7);
    }

    void missingFields()
    {
        const CpuInfo info = CpuInfo::parse("processor\t: 0\nBogoMIPS\t: 50.00\n\n");
        QVERIFY(info.modelName.isEmpty());
        // Without model or stepping lines, revision() packs zeros and returns 0.
        QCOMPARE(info.revision(), 0);
        QVERIFY(CpuInfo::parse(QByteArray()).modelName.isEmpty());
    }
};

TESSARO_TEST_MAIN(TestCpuInfo)
#include "tst_CpuInfo.moc"
