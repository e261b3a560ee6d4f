#include "DeletionWindowTest.h"

#include "StallingDisk.h"
#include "TControlUI.h"

void DeletionWindowTest::initTestCase()
{
    TControlUI::instance()->isCloud = false;
}

// A deletion a test left waiting on the stalled share ends before the next test.
void DeletionWindowTest::cleanup()
{
    StallingDisk::revive();
    StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
    TControlUI::instance()->stopGraceMs = 2000;
    QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 10000);
}

// Three copies of a, two of b, a similar pair; a1..a2, b2 and s2 selected.
void DeletionWindowTest::init()
{
    prefs = LKPreferences::instance()->ignoreList;
    tree = std::make_unique<TempTree>();
    a1 = tree->fileOfSize("x/a.jpg", 300, 'a');
    a2 = tree->fileOfSize("y/a.jpg", 300, 'a');
    a3 = tree->fileOfSize("z/a.jpg", 300, 'a');
    b1 = tree->fileOfSize("x/b.pdf", 200, 'b');
    b2 = tree->fileOfSize("y/b.pdf", 200, 'b');
    // One picture, and a touched-up copy: a deletion compares them again.
    cv::Mat photo = TestImages::photo(320, 240, 21);
    s1 = tree->file("s/s.png", TestImages::encode(photo, ".png"));
    photo(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar(0, 0, 0));
    s2 = tree->file("s/s2.png", TestImages::encode(photo, ".png"));
    bin = tree->folder("bin");
    TFileData* store = TFileData::instance();
    store->clear();
    store->addGroup(md5HexUpper(a1), {a1, a2, a3});
    store->setSelected(md5HexUpper(a1), {a1, a2});
    store->addGroup(md5HexUpper(b1), {b1, b2});
    store->setSelected(md5HexUpper(b1), {b2});
    store->addGroup(md5HexUpper(s1), {s1, s2 + "_simlar_87"}, {s2 + "_simlar_87"});
    store->setSelected(md5HexUpper(s1), {s2});
    prefs->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
    prefs->TrashFolder = bin;
    prefs->IgnorePathFile.clear();
    prefs->deleteException = 0;
}
