#include "QAbout.h"

#include "AppGlobals.h"
#include "ServiceSettings.h"
#include "TDialogs.h"
#include "TUtils.h"
#include "ui_QAbout.h"

#include <QDate>
#include <QUrl>

QAbout::QAbout(QWidget* parent) : QDialog(parent), ui(new Ui::QAbout)
{
    ui->setupUi(this);
    ui->lab_product->setText(productName);
    ui->lab_version->setText(tr("Version %1").arg(appVersion));
    ui->lab_copyright->setText(
        copyrightText(QDate::currentDate().year(), ServiceSettings::current().copyrightHolder));
}

QAbout::~QAbout()
{
    delete ui;
}

QString QAbout::copyrightText(int year, const QString& holder)
{
    // The holder is HTML-escaped because the label shows rich text; &copy; becomes the sign inside
    // the coloured span.
    return QStringLiteral("Copyright <span style=\"color:#2f80ed;\">&copy;</span> %1 %2")
        .arg(year)
        .arg(holder.toHtmlEscaped());
}

QUrl QAbout::homePage()
{
    return QUrl(localizedUrl(
        ServiceSettings::current().webPage(QStringLiteral("tessaro.html")).toString()));
}

void QAbout::on_pushButton_clicked()
{
    TDialogs::openUrl(homePage());
}
