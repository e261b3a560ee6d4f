/*
 * Tests for the process-wide localization manager and the per-folder localization sets it holds.
 * The manager is shared, so every slot works on the same object in turn: the first sees it built
 * from empty settings, and later ones change its language, observers and sets, emptying the lists
 * they depend on. A switch calls each observer before and after the change, stores the code in the
 * app settings under codeKey, saves those settings to a file and passes the code on to the added
 * sets. Sets are built from a folder of Language_Set.qm files made in a TempTree.
 */
#include "IKXAppSettings.h"
#include "IKXLocalization.h"
#include "IKXLocalizationMgr.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Kolvex;

namespace {
// Settings key for the stored code; the saved file is checked for this key followed by the code.
const char* const codeKey = "KXLocalizationCodeMgrKey";

// Where the settings are saved; the first slot expects no file yet, and the second expects one
// after a switch.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/tst_KXLocalizationMgr/configure.kxcfg";
}

// One observer call, holding the code passed and the pointer the observer was registered with,
// comparable so a whole list of calls can be checked at once.
struct Call
{
    int code;
    void* observer;
    bool operator==(const Call& other) const
    {
        return code == other.code && observer == other.observer;
    }
};

// Appends a comma after each name, so A and B give "A,B,".
QByteArray joined(const std::vector<std::string>& names)
{
    QByteArray out;
    for (const std::string& name : names)
        out += QByteArray::fromStdString(name) + ",";
    return out;
}

std::vector<int> asInts(const std::vector<KXLanguageCode>& codes)
{
    return std::vector<int>(codes.begin(), codes.end());
}
} // namespace

class TestLocalizationMgr : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: the manager of this process is made here, from empty settings.
    void freshManagerStoresEnglishWithoutSaving()
    {
        // Every call returns the same manager.
        auto manager = IKXLocalizationMgr::SharedLocalizationMgr();
        QCOMPARE(IKXLocalizationMgr::SharedLocalizationMgr(), manager);
        // A fresh manager stores English in the settings but does not write the file.
        QCOMPARE(manager->GetLanguageCode(), KXLanguageCodeEnglish);
        QVERIFY(IKXAppSettings::Shared()->HasKey(codeKey));
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void switchingNotifiesBeforeAndAfter()
    {
        auto manager = IKXLocalizationMgr::SharedLocalizationMgr();
        std::vector<Call> calls;
        int observer = 0;
        manager->AddObserver(
            [&](KXLanguageCode code, void* who) {
                calls.push_back({code, who});
            },
            &observer);
        // A second registration under the same pointer is dropped; an empty one never runs.
        manager->AddObserver(
            [&](KXLanguageCode, void*) {
                calls.push_back({-1, nullptr});
            },
            &observer);
        int empty = 0;
        manager->AddObserver(IKXLocalizationMgr::Observer(), &empty);

        manager->SetLanguageCode(KXLanguageCodeGerman);
        // One switch calls the observer twice, first with the old code 0 (English) and then with
        // the new code 3 (German); the repeated and the empty registrations add nothing.
        QVERIFY((calls == std::vector<Call>{{0, &observer}, {3, &observer}}));
        QCOMPARE(manager->GetLanguageName(), std::string("Deutsch"));
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The switch writes the settings file with the new code.
        QVERIFY(file.readAll().contains("\"KXLocalizationCodeMgrKey\" : 3"));

        TempTree tree;
        auto set = IKXLocalization::MallocLocalization(tree.root().toStdString(), "Stellix");
        QCOMPARE(set->GetLanguageCode(), KXLanguageCodeEnglish);
        calls.clear();
        // An added set takes the manager's language at once, and observers hear the current code a
        // single time.
        manager->AddLocalization(set);
        QVERIFY((calls == std::vector<Call>{{3, &observer}}));
        QCOMPARE(set->GetLanguageCode(), KXLanguageCodeGerman);

        // A code without a language of its own is stored as it is and named English.
        manager->SetLanguageCode(KXLanguageCode(9));
        QCOMPARE(int(manager->GetLanguageCode()), 9);
        QCOMPARE(manager->GetLanguageName(), std::string("English"));
        QCOMPARE(int(set->GetLanguageCode()), 9);

        manager->RemoveObserver(&empty);
        manager->RemoveObserver(&observer);
        manager->RemoveObserver(&calls); // unknown: nothing happens
        // Removes the set added above, which is the last one.
        manager->RemoveLocalization(manager->GetLocalizationCount() - 1);
        // Indices outside the list give nothing.
        QVERIFY(!manager->GetLocalization(-1));
        QVERIFY(!manager->GetLocalization(manager->GetLocalizationCount()));
    }

    void observersMayLeaveDuringTheirCall()
    {
        auto manager = IKXLocalizationMgr::SharedLocalizationMgr();
        int first = 0, second = 0, third = 0;
        void* ordered[] = {&first, &second, &third};
        // Sorted into address order, which the expected calls take as the order the observers are
        // called in.
        std::sort(std::begin(ordered), std::end(ordered));
        std::vector<void*> called;
        // The lowest removes itself and the highest; the middle one stays.
        manager->AddObserver(
            [&](KXLanguageCode, void* who) {
                called.push_back(who);
                manager->RemoveObserver(who);
                manager->RemoveObserver(ordered[2]);
            },
            ordered[0]);
        manager->AddObserver([&](KXLanguageCode, void* who) { called.push_back(who); }, ordered[1]);
        manager->AddObserver([&](KXLanguageCode, void* who) { called.push_back(who); }, ordered[2]);
        manager->SetLanguageCode(KXLanguageCodeFrench);
        // Before the change the lowest runs and removes itself and the highest, then the middle
        // runs; after the change only the middle is left, hence three calls.
        QVERIFY((called == std::vector<void*>{ordered[0], ordered[1], ordered[1]}));
        // Leaves no observers for the slots that follow.
        manager->RemoveAllObservers();
    }

    void namesAndCodes()
    {
        // Names must match exactly, case included; an unknown name gives English.
        QCOMPARE(IKXLocalization::LanguageCodeFromName("deutsch"), KXLanguageCodeEnglish);
        QCOMPARE(IKXLocalization::LanguageCodeFromName("Deutsch"), KXLanguageCodeGerman);
        QCOMPARE(IKXLocalization::LanguageCodeFromName("Français"), KXLanguageCodeFrench);
        QCOMPARE(IKXLocalization::LanguageNameFromCode(KXLanguageCodeJapanese),
                 std::string("日本語"));
        QCOMPARE(IKXLocalization::LanguageNameFromCode(KXLanguageCode(-1)), std::string("English"));
    }

    void availableLanguages()
    {
        TempTree tree;
        // Only the file names count: each empty Language_Set.qm file offers that language for that
        // set.
        for (const char* name : {"日本語_A", "Français_A", "Deutsch_A", "Français_B", "Português_B",
                                 "English_C", "Italiano_C", "Español_C", "中文_C"})
            tree.file(QString::fromUtf8(name) + ".qm");
        const std::string folder = tree.root().toStdString();
        auto a = IKXLocalization::MallocLocalization(folder, "A");
        // A trailing slash on the folder makes no difference.
        auto b = IKXLocalization::MallocLocalization(folder + "/", "B");
        auto c = IKXLocalization::MallocLocalization(folder, "C");
        // The codes leave English out, while the names start with it.
        QCOMPARE(asInts(a->GetAvailableLanguageCodes()), std::vector<int>({1, 2, 3}));
        QCOMPARE(joined(a->GetAvailableLanguageNames()),
                 QByteArray("English,日本語,Français,Deutsch,"));
        // English is listed once, whether or not it has a file.
        QCOMPARE(joined(c->GetAvailableLanguageNames()),
                 QByteArray("English,Italiano,Español,中文,"));

        auto manager = IKXLocalizationMgr::SharedLocalizationMgr();
        // Empties the manager's list so that only these sets count.
        while (manager->GetLocalizationCount())
            manager->RemoveLocalization(0);
        manager->AddLocalization(a);
        QCOMPARE(asInts(manager->GetAvailableLanguageCodes()), std::vector<int>({1, 2, 3}));
        manager->AddLocalization(b);
        // B adds Português as code 6; Français, which A also has, is not repeated.
        QCOMPARE(asInts(manager->GetAvailableLanguageCodes()), std::vector<int>({1, 2, 3, 6}));
        manager->AddLocalization(c);
        // The manager merges the names without repeats and sorts them by their UTF-8 bytes, so 中文
        // (first byte E4) comes before 日本語 (E6), both after the Latin names.
        QCOMPARE(joined(manager->GetAvailableLanguageNames()),
                 QByteArray("Deutsch,English,Español,Français,Italiano,Português,中文,日本語,"));
        while (manager->GetLocalizationCount())
            manager->RemoveLocalization(0);
    }

    void translationsFollowTheLanguage()
    {
        TempTree tree;
        const QString ts = tree.file(
            "Deutsch_Test.ts",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
            "<TS version=\"2.1\" language=\"de\"><context><name>Dialog</name>"
            "<message><source>Install</source><translation>Installieren</translation></message>"
            "</context></TS>\n");
        // Compiles the .ts file with Qt's own lrelease; if that fails, the slot is skipped.
        const QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + "/lrelease";
        if (QProcess::execute(lrelease, {"-silent", ts, "-qm", tree.path("Deutsch_Test.qm")}) != 0)
            QSKIP("lrelease is not available");

        auto manager = IKXLocalizationMgr::SharedLocalizationMgr();
        auto set = IKXLocalization::MallocLocalization(tree.root().toStdString(), "Test");
        manager->AddLocalization(set);
        manager->SetLanguageName("Deutsch");
        QCOMPARE(set->Translate("Install", "Dialog", ""), std::string("Installieren"));
        // The set's translation also reaches QCoreApplication::translate, so it applies to the
        // whole application.
        QCOMPARE(QCoreApplication::translate("Dialog", "Install"), QString("Installieren"));
        QCOMPARE(manager->Translate("Install", "Dialog", ""), std::string("Installieren"));
        // Untranslated text falls back to the source text, not to the disambiguation.
        QCOMPARE(set->Translate("Cancel", "Dialog", "button"), std::string());
        QCOMPARE(manager->Translate("Cancel", "Dialog", "button"), std::string("Cancel"));

        manager->SetLanguageCode(KXLanguageCodeItalian); // no file: the source texts show
        // Italian has no file, so the set gives "" and Qt shows the source text.
        QCOMPARE(set->Translate("Install", "Dialog", ""), std::string());
        QCOMPARE(QCoreApplication::translate("Dialog", "Install"), QString("Install"));
        // This set sits at index 0 because availableLanguages emptied the list.
        manager->RemoveLocalization(0);
    }
};

TESSARO_TEST_MAIN(TestLocalizationMgr)
#include "tst_KXLocalizationMgr.moc"
