#pragma once

#include <QDialog>

namespace Ui {
class QAbout;
}

// The About dialog: the product, its version and copyright, and a link to its home page.
class QAbout : public QDialog
{
    Q_OBJECT
public:
    explicit QAbout(QWidget* parent);
    ~QAbout() override;

    // The copyright line: the year, a coloured copyright sign and the holder.
    static QString copyrightText(int year, const QString& holder);
    // The product's home page in the stored language.
    static QUrl homePage();

public slots:
    void on_pushButton_clicked();

private:
    Ui::QAbout* ui;
};
