/*
 * Drives the start menu as a user would and checks where each picture leads, which dialogs it
 * opens and what ends the program. Each test on the screens builds its own TestEnvironment and
 * Screens and shows the menu directly, without passing the login. The environment counts
 * terminations and records opened addresses and message boxes, so the tests can click exit or the
 * website strip and go on. The last tests need no screens: they check the parsing of an address,
 * Qt's Italian texts, and a TImage against a drawing made straight from its SVG.
 */
#include "TestSupport.h"

#include "app/Screens.h"
#include "core/BuildSettings.h"
#include "gui/access/Password.h"
#include "gui/archive/MenuStorico.h"
#include "gui/help/Guida.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "gui/start/Info.h"
#include "gui/start/Splash.h"
#include "widgets/OpenURL.h"
#include "widgets/TImage.h"
#include "widgets/Translations.h"

#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QtTest>

// The showings and hidings of some windows, in the order they happen.
class ShowHideOrder : public QObject
{
public:
    explicit ShowHideOrder(const QList<QWidget*>& windows)
    {
        for (QWidget* w : windows)
            w->installEventFilter(this);
    }
    // Filled at the moment each event is delivered, so the order in the list is the real order
    // across all the windows watched.
    QList<std::pair<QObject*, QEvent::Type>> events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            events.append({watched, event->type()});
        // Returning false passes the event on. With true the windows would not handle their own
        // showing and hiding, and the test would change what it measures.
        return false;
    }
};

class TestStartMenu : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsOnlyTheFirstScreen();
    void layout_data();
    void layout();
    void picturesLeadToTheirScreens_data();
    void picturesLeadToTheirScreens();
    void exitPictureAndCloseButtonEndTheProgram();
    void websiteStripOpensTheWebsite();
    void dialogsOpenFreshOverTheStartMenu_data();
    void dialogsOpenFreshOverTheStartMenu();
    void openHandsOverOnePathOrAddress_data();
    void openHandsOverOnePathOrAddress();
    void qtSpeaksItalian();
    void picturesFollowTheirSizeAndScale();
};

void TestStartMenu::startUpShowsOnlyTheFirstScreen()
{
    // Declared before the screens here and in the other tests, so it is destroyed after them and
    // still there for whatever they do while closing.
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    // Goes through the application's top-level windows and not through Screens, so a window shown
    // by mistake is caught even if no test knows of it.
    const auto shown = [] {
        QWidgetList visible;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                visible.append(window);
        return visible;
    };
    // Creating the screens must not show any of them.
    QVERIFY(shown().isEmpty());
    screens.MainForm()->show();
    QCOMPARE(shown(), QWidgetList{screens.frmPassword()});
    // Integer centres can differ by one pixel when one size is odd and the other even, hence the
    // tolerance of 1.
    const QPoint offset = screens.frmPassword()->frameGeometry().center() -
                          screens.frmPassword()->screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 1, "the login window is centred");
    QCOMPARE(screens.frmAvvio()->windowTitle(), QStringLiteral(" Accolix"));
    // Already set while the window is hidden, so the menu comes up maximized the first time it is
    // shown.
    QVERIFY(screens.frmAvvio()->windowState() & Qt::WindowMaximized);
}

void TestStartMenu::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hand");

    // Exact pixel positions: x, y, width, height within the picture's parent. The title and the
    // subtitle are the two pictures that do nothing when clicked, so they keep the arrow.
    QTest::newRow("icoNome") << "icoNome" << QRect(124, 14, 747, 75) << false;
    QTest::newRow("imgSottotitolo") << "imgSottotitolo" << QRect(17, 92, 961, 22) << false;
    QTest::newRow("imgOdierne") << "imgOdierne" << QRect(68, 150, 368, 368) << true;
    QTest::newRow("imgStorico") << "imgStorico" << QRect(560, 150, 368, 368) << true;
    QTest::newRow("btnOdierne") << "btnOdierne" << QRect(30, 526, 442, 79) << true;
    QTest::newRow("btnStorico") << "btnStorico" << QRect(522, 526, 442, 79) << true;
    QTest::newRow("imgSito") << "imgSito" << QRect(17, 628, 961, 22) << true;
    QTest::newRow("imgInfo") << "imgInfo" << QRect(14, 14, 30, 30) << true;
    QTest::newRow("imgGuida") << "imgGuida" << QRect(952, 16, 29, 28) << true;
    QTest::newRow("imgCopyright") << "imgCopyright" << QRect(16, 660, 23, 22) << true;
    QTest::newRow("imgEsci") << "imgEsci" << QRect(960, 662, 17, 18) << true;
    QTest::newRow("imgImpostazioni") << "imgImpostazioni" << QRect(432, 656, 130, 26) << true;
    // Starts at 578, and the settings picture beside it ends at 432 + 130 = 562, which leaves 16
    // pixels between them.
    QTest::newRow("imgStatistiche") << "imgStatistiche" << QRect(578, 656, 122, 26) << true;
}

void TestStartMenu::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, hand);
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    // findChild gives null for a name or type that does not match, so a renamed picture fails at
    // the next line instead of crashing.
    auto* picture = screens.frmAvvio()->findChild<TImage*>(name);
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), geometry);
    QCOMPARE(picture->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The pictures must not take the keyboard focus when clicked.
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);

    auto* panel = child<QWidget>(screens.frmAvvio(), "panContainer");
    QCOMPARE(panel->size(), QSize(995, 692));
    // The panel keeps its fixed size of 995 by 692 whatever the window's size, and the space
    // around it is shared out; halving odd remainders accounts for the tolerance.
    const QPoint offset = panel->geometry().center() - screens.frmAvvio()->rect().center();
    QVERIFY2(offset.manhattanLength() <= 2, "the panel stays centred");
}

void TestStartMenu::picturesLeadToTheirScreens_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("archive");
    QTest::newRow("photograph") << "imgOdierne" << false;
    QTest::newRow("button") << "btnOdierne" << false;
    QTest::newRow("archive photograph") << "imgStorico" << true;
    QTest::newRow("archive button") << "btnStorico" << true;
}

void TestStartMenu::picturesLeadToTheirScreens()
{
    QFETCH(QString, picture);
    QFETCH(bool, archive);
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    // The two screens have different types, so both arms are cast to QWidget to give the
    // conditional one common type.
    QWidget* target = archive ? static_cast<QWidget*>(screens.frmMenuStorico())
                              : static_cast<QWidget*>(screens.frmVisite_Giornaliere());
    QWidget* other = archive ? static_cast<QWidget*>(screens.frmVisite_Giornaliere())
                             : static_cast<QWidget*>(screens.frmMenuStorico());

    // The target is shown before the source is hidden.
    ShowHideOrder order({target, screens.frmAvvio()});
    QTest::mouseClick(screens.frmAvvio()->findChild<TImage*>(picture), Qt::LeftButton);
    // The whole list is compared, so an extra showing or hiding, such as a flicker, fails as well
    // as a wrong order.
    QCOMPARE(order.events, (QList<std::pair<QObject*, QEvent::Type>>{
                               {target, QEvent::Show}, {screens.frmAvvio(), QEvent::Hide}}));
    QVERIFY(target->isVisible());
    QVERIFY(!other->isVisible());
    QVERIFY(!screens.frmAvvio()->isVisible());
    // Hiding the start menu on the way to another screen must not count as closing it.
    QCOMPARE(env.terminated, 0);
}

void TestStartMenu::exitPictureAndCloseButtonEndTheProgram()
{
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    // The environment counts the request to terminate, so the test goes on and can try the second
    // way out with the same window.
    QTest::mouseClick(child<TImage>(screens.frmAvvio(), "imgEsci"), Qt::LeftButton);
    QCOMPARE(env.terminated, 1);
    QVERIFY(env.takeBoxes().isEmpty());

    // close() returns true when the window accepts it. The count goes from 1 to 2, one request for
    // each way, and neither asks for confirmation.
    QVERIFY(screens.frmAvvio()->close());
    QCOMPARE(env.terminated, 2);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStartMenu::websiteStripOpensTheWebsite()
{
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    QTest::mouseClick(child<TImage>(screens.frmAvvio(), "imgSito"), Qt::LeftButton);
    // The list must hold this one address, so a click that opened it twice would fail.
    QCOMPARE(env.opened, QStringList{QString::fromUtf8(BuildSettings::Website)});
    QVERIFY(screens.frmAvvio()->isVisible());
}

void TestStartMenu::dialogsOpenFreshOverTheStartMenu_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("onStartMenu"); // centred on the start menu, else on the screen

    QTest::newRow("information") << "imgInfo"
                                 << "TfrmInfo"
                                 << " Informazioni su Accolix" << false;
    // The caption is put together from the build settings, so changing the credit line there does
    // not break the test.
    QTest::newRow("credits") << "imgCopyright"
                             << "TfrmSplash"
                             << QStringLiteral(" Accolix - ") +
                                    QString::fromUtf8(BuildSettings::CreditLine)
                             << true;
    QTest::newRow("help") << "imgGuida"
                          << "TfrmGuida"
                          << " Guida all'utilizzo del software" << false;
}

void TestStartMenu::dialogsOpenFreshOverTheStartMenu()
{
    QFETCH(QString, picture);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(bool, onStartMenu);
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    // A maximized menu has about the same centre as the screen, and the two kinds of centring
    // could not be told apart. The size leaves 21 pixels over the panel's 995 by 692 in each
    // direction.
    screens.frmAvvio()->setWindowState(Qt::WindowNoState);
    screens.frmAvvio()->resize(1016, 713);
    // The clicks below are sent to the native window, so it has to be on screen before they start.
    QVERIFY(QTest::qWaitForWindowExposed(screens.frmAvvio()));
    // A click that the system delivers, as the user's would be.
    const auto clickExit = [&] {
        auto* exit = child<TImage>(screens.frmAvvio(), "imgEsci");
        // The position is translated from the picture to the whole window. A click sent to the
        // widget itself would reach it even behind a modal dialog, so that way could not show that
        // the menu is blocked.
        QTest::mouseClick(screens.frmAvvio()->windowHandle(), Qt::LeftButton, {},
                          exit->mapTo(screens.frmAvvio(), exit->rect().center()));
    };

    // The second round shows that the dialog can be opened again after it was closed and deleted.
    for (int opening = 0; opening < 2; ++opening) {
        // Becomes null by itself when the dialog is deleted. A null pointer alone could also mean
        // that no dialog came up, so opened is kept beside it.
        QPointer<QDialog> shown;
        bool opened = false;
        // Set up before the click, because the dialog runs inside the click and control does not
        // return until it is closed.
        OnModal([&](QDialog* dialog) {
            shown = dialog;
            opened = true;
            QCOMPARE(dialog->metaObject()->className(), className);
            QCOMPARE(dialog->parentWidget(), screens.frmAvvio());
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), caption);
            const QRect around = onStartMenu ? screens.frmAvvio()->frameGeometry()
                                             : dialog->screen()->availableGeometry();
            const QPoint offset = dialog->frameGeometry().center() - around.center();
            QVERIFY2(offset.manhattanLength() <= 1, "centred");

            // The start menu does not react while the dialog is open.
            clickExit();
            // The click fell on the exit picture, yet nothing was terminated and the dialog stayed
            // open.
            QCOMPARE(env.terminated, 0);
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(child<QPushButton>(dialog, "btnChiudi"), Qt::LeftButton);
        });
        QTest::mouseClick(screens.frmAvvio()->findChild<TImage*>(picture), Qt::LeftButton);
        // A failed check inside the lambda leaves the lambda and not the test, so the failure is
        // looked up here before going on.
        QVERIFY2(!QTest::currentTestFailed(), "in the dialog");
        QVERIFY(opened);
        // The dialog must have been deleted by the time the click returns, not just hidden;
        // otherwise each opening would leave one behind.
        QVERIFY(shown.isNull());
        QVERIFY(screens.frmAvvio()->isVisible());
    }
    QVERIFY(env.opened.isEmpty());
    // The same click works once the dialogs are gone. This proves that the blocked clicks were
    // aimed at the right place.
    clickExit();
    QCOMPARE(env.terminated, 1);
}

void TestStartMenu::openHandsOverOnePathOrAddress_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QUrl>("url");

    // The quotes hold the path together and must not end up in the URL.
    QTest::newRow("quoted path with blanks")
        << "\"/opt/my programs/Accolix/Guida.pdf\""
        << QUrl::fromLocalFile("/opt/my programs/Accolix/Guida.pdf");
    QTest::newRow("website without quotes")
        << "https://www.example.com" << QUrl("https://www.example.com");
    QTest::newRow("quoted mail link")
        << "\"mailto:info@example.com?subject=Software Accolix&body=Salve, a:\""
        << QUrl("mailto:info@example.com?subject=Software Accolix&body=Salve, a:");
    // Read as an address, "C:" would be a scheme named c, so a single letter before the colon has
    // to be taken as a drive.
    QTest::newRow("drive letter is a path")
        << "\"C:/Accolix/Guida.pdf\"" << QUrl::fromLocalFile("C:/Accolix/Guida.pdf");
    QTest::newRow("empty") << "" << QUrl();
}

void TestStartMenu::openHandsOverOnePathOrAddress()
{
    QFETCH(QString, command);
    QFETCH(QUrl, url);
    QCOMPARE(TMisc::ToUrl(command), url);

    TestEnvironment env;
    TMisc::Open(command);
    // What is handed over is the command as it was given, quotes included, and an empty command is
    // handed over too.
    QCOMPARE(env.opened, QStringList{command});
}

void TestStartMenu::qtSpeaksItalian()
{
    // Installed before the box is made, since the standard buttons take their texts when they are
    // created.
    Translations::InstallItalian();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The ampersand marks the shortcut letter and its place may vary, so it is taken out. The No
    // button is left unchecked because its text is the same in both languages.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Sì"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Annulla"));
}

namespace {

QImage drawn(TImage& picture, qreal ratio)
{
    // The image is in device pixels: 150 by 100 at ratio 2 gives 300 by 200. Setting the ratio
    // lets the widget draw in its own 150 by 100 coordinates.
    QImage image(picture.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    // Empty flags leave out the window background, which is drawn by default and would fill the
    // transparent parts.
    picture.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

// The reference: the same SVG drawn directly at the final resolution, with no widget and nothing
// kept from before.
QImage drawnBySvg(const QString& resource, const QSize& size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(resource).render(&painter, QRectF(QPointF(), QSizeF(size)));
    return image;
}

bool alike(const QImage& a, const QImage& b)
{
    // Different sizes are never alike. The check also keeps pixel() within the second image.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Each channel may differ by 2 steps of 255 for rounding: 200 and 202 are alike, 200
            // and 203 are not. One pixel beyond that decides the result.
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 2 || qAbs(qGreen(p) - qGreen(q)) > 2 ||
                qAbs(qBlue(p) - qBlue(q)) > 2 || qAbs(qAlpha(p) - qAlpha(q)) > 2)
                return false;
        }
    return true;
}

} // namespace

// A picture is kept as drawn between paints: a new size or a sharper device
// draws it again rather than stretching what was kept.
void TestStartMenu::picturesFollowTheirSizeAndScale()
{
    const QString resource = QStringLiteral(":/images/cmd_applica.svg");
    TImage picture;
    picture.setPicture(resource);
    picture.resize(60, 40);
    // This first drawing at 60 by 40 fills what the picture keeps, so the next ones can show
    // whether it is wrongly used again.
    QVERIFY(alike(drawn(picture, 1), drawnBySvg(resource, {60, 40}, 1)));
    picture.resize(150, 100);
    QVERIFY(alike(drawn(picture, 1), drawnBySvg(resource, {150, 100}, 1)));
    // Same size, but twice the pixels: the device ratio alone must cause a new drawing.
    QVERIFY(alike(drawn(picture, 2), drawnBySvg(resource, {150, 100}, 2)));
    // The counter-check: 60 by 40 enlarged five times is also 300 by 200, so the sizes agree and
    // the pixels decide. It shows that alike() does tell a stretched picture from a fresh one.
    QVERIFY(!alike(drawn(picture, 2), drawnBySvg(resource, {60, 40}, 1).scaled(300, 200)));
}

QTEST_MAIN(TestStartMenu)
#include "tst_startmenu.moc"
