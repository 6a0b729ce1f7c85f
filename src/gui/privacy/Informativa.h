#pragma once

#include "core/privacy/Settings.h"
#include "widgets/TDialog.h"

#include <memory>

namespace Ui {
class TfrmInformativa;
}

// The privacy notice: its text edited and kept in the program folder, and
// printed with the desk's settings in place of its placeholders.
class TfrmInformativa : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmInformativa(QWidget* owner);
    ~TfrmInformativa() override;

    // The settings the printout names.
    void Fill(const Settings::Values& settings) { m_settings = settings; }

protected:
    void FormShow() override;
    void done(int result) override;

private:
    bool Save();
    void txtInformativaChange();
    void btnRipristinaClick();
    void btnStampaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmInformativa> ui;
    Settings::Values m_settings;
    QString m_stored;
};
