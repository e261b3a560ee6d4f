#include "AppGlobals.h"
#include "TUtils.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

// Every picture and style sheet that a form, a style sheet or the code names by its resource
// path is in the bundle and loads. A missing one shows as an empty space, silently.
class TestResources : public QObject
{
    Q_OBJECT
private:
    struct Use
    {
        QString resource;
        QString file; // where it is named, relative to the source tree
    };

    static QString sourceRoot() { return QStringLiteral(QT_TESTCASE_SOURCEDIR "/.."); }

    static QString withoutComments(QString text)
    {
        static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
        return text.remove(comment);
    }

    // Names in url(...) of a style sheet.
    static QStringList styleSheetNames(const QString& sheet)
    {
        static const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?(:[^)\"'\\s]+)"));
        QStringList names;
        for (const auto& match : url.globalMatch(withoutComments(sheet)))
            names << match.captured(1);
        return names;
    }

    // Resource paths in a form: pictures and icons, and the style sheets of its widgets.
    static void collectFormNames(const QDomElement& element, QStringList& names)
    {
        if (element.firstChildElement().isNull() &&
            element.text().trimmed().startsWith(QLatin1Char(':')))
            names << element.text().trimmed();
        if (element.tagName() == QLatin1String("string"))
            names << styleSheetNames(element.text());
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            collectFormNames(child, names);
    }

    static QStringList formNames(const QByteArray& xml)
    {
        QDomDocument form;
        if (!form.setContent(xml))
            return {QStringLiteral("(unreadable form)")};
        QStringList names;
        collectFormNames(form.documentElement(), names);
        return names;
    }

    // Quoted resource paths in code, and those inside style sheets written in code.
    static QStringList codeNames(const QString& code)
    {
        static const QRegularExpression quoted(
            QStringLiteral("\"(:/?resource/[^\"\\s]+|:/[^\"\\s]+)\""));
        QStringList names = styleSheetNames(code);
        for (const auto& match : quoted.globalMatch(code))
            if (!match.captured(1).endsWith(QLatin1Char('/')))
                names << match.captured(1);
        return names;
    }

    static QList<Use> uses()
    {
        QList<Use> found;
        const QString root = sourceRoot();
        for (const char* folder : {"tessaro", "stellix"}) {
            QDirIterator it(root + "/" + folder, {"*.ui", "*.qss", "*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray content = file.readAll();
                QStringList names;
                if (path.endsWith(".ui"))
                    names = formNames(content);
                else if (path.endsWith(".qss"))
                    names = styleSheetNames(QString::fromUtf8(content));
                else
                    names = codeNames(QString::fromUtf8(content));
                names.removeDuplicates();
                for (const QString& name : std::as_const(names))
                    found.append({name, QDir(root).relativeFilePath(path)});
            }
        }
        return found;
    }

private slots:
    void namedResourceLoads_data()
    {
        QTest::addColumn<QString>("resource");
        const QList<Use> all = uses();
        // The reading must see inside the forms at all: the title bar's icon is named in one.
        QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Use& use) {
            return use.resource == ":/tessaro.ico" && use.file.endsWith("MainWindow.ui");
        }));
        for (const Use& use : all)
            QTest::addRow("%s in %s", qPrintable(use.resource), qPrintable(use.file))
                << use.resource;
        // Chosen by language at run time.
        for (int language = 1; language <= 7; ++language) {
            loadTranslations(language);
            for (const QString& name :
                 {noDuplicatesBgImage, noSelectionBgImage, noSelectionLiteBgImage})
                QTest::addRow("%s", qPrintable(name)) << QStringLiteral(":/resource/") + name;
        }
        loadTranslations(1);
    }

    void namedResourceLoads()
    {
        QFETCH(QString, resource);
        if (resource.endsWith(QLatin1String(".qss")) || resource.endsWith(QLatin1String(".qm"))) {
            QFile file(resource);
            QVERIFY2(file.open(QIODevice::ReadOnly) && file.size() > 0, qPrintable(resource));
            return;
        }
        QImageReader reader(resource);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(resource + ": " + reader.errorString()));
    }
};

TESSARO_TEST_MAIN(TestResources)
#include "tst_Resources.moc"
