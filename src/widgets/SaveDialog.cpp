/*
 * Asks for a path to save to, starting from an offered name in a default folder. Exec builds the
 * full offered path first, then either hands it to the installed answer and returns what that
 * gives, or runs a file dialog set up for the kind. Nothing is written here: the caller gets only
 * a path.
 */
#include "widgets/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
// A local static is built at first use, so the answer can be set whatever the order in which other
// statics are initialised.
std::function<QString(const QString&)>& answerSeam()
{
    static std::function<QString(const QString&)> f;
    return f;
}
} // namespace

namespace SaveDialog {

QString Folder()
{
    // A user without a documents folder is offered the home folder instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString Exec(QWidget* parent, const QString& name, Kind kind)
{
    const QString folder = Folder();
    const QString offered = QDir(folder).filePath(name);
    if (answerSeam())
        return answerSeam()(offered);

    // Qt's own dialog rather than the system's, so that it speaks the
    // program's Italian.
    struct Type
    {
        QString caption;
        QString filter;
        QString suffix;
    };
    const Type type =
        kind == Kind::Png ? Type{QStringLiteral(" Accolix - Esporta immagine"),
                                 QStringLiteral("Immagine PNG (*.png)"), QStringLiteral("png")}
        : kind == Kind::Register
            ? Type{QStringLiteral(" Accolix - Salva una copia del registro"),
                   QStringLiteral("Registro delle visite (*.acx)"), QStringLiteral("acx")}
            : Type{QStringLiteral(" Accolix - Esporta CSV"), QStringLiteral("File CSV (*.csv)"),
                   QStringLiteral("csv")};
    QFileDialog dialog(parent, type.caption, folder, type.filter);
    dialog.setObjectName(QStringLiteral("dlgSalva"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "visite" comes back as "visite.csv" for the
    // Csv kind.
    dialog.setDefaultSuffix(type.suffix);
    dialog.selectFile(name);
    // Cancelling gives an empty text, so callers must test for it before opening a file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void setAnswerForTests(std::function<QString(const QString&)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace SaveDialog
