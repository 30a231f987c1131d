/*
 * Drives the program's windows with the keyboard alone, as a Qt Test suite. Data-driven cases
 * build each persistent window or modal dialog and walk its Tab order once round with walkWithTab.
 * checkChain then verifies that every visible, enabled command is reached after all the fields and
 * starts with both Space and Enter. unheard checks that each reached control has a role and a name
 * of its own, and faintMarks that each command's focus ring contrasts with the unfocused pixels.
 * Other cases follow whole keyboard journeys through the launcher, archive, search dialog and
 * register pages. Modal dialogs are handed to a handler through Modal::setHandlerForTesting, and
 * messages land in the recorder m_messages.
 */
#include "access/frmpassword.h"
#include "app/frmavvio.h"
#include "app/frmcopiesicurezza.h"
#include "app/frminfo.h"
#include "app/frmsplash.h"
#include "app/windowregistry.h"
#include "checks/frmcodfisc.h"
#include "checks/frmpartitaiva.h"
#include "documents/cardoutputwindow.h"
#include "documents/frmexpcandidati.h"
#include "import/frmimportasoci.h"
#include "documents/frmprivacy.h"
#include "fees/frmquote.h"
#include "fees/frmquotemancanti.h"
#include "fees/frmversamentisenzasocio.h"
#include "import/frmvaloricomuni.h"
#include "help/frmguida.h"
#include "members/frmallegacartella.h"
#include "members/frmcandidati.h"
#include "members/frmwebcam.h"
#include "members/frmzoom.h"
#include "members/memberarchive.h"
#include "register/frmcatalogo.h"
#include "register/frmfrontespizioreg.h"
#include "register/frmistruzioni.h"
#include "register/frmlistinoprezzi.h"
#include "register/pageoutputwindow.h"
#include "register/registerbook.h"
#include "search/frmdaricontattare.h"
#include "statistics/frmstatistiche.h"
#include "search/frmtrovacandidati.h"
#include "support/spoken.h"
#include "support/testfolder.h"
#include "support/windowtest.h"
#include "ui/picturebox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Any push button or picture counts as a command here; checkChain separately limits the must-reach
// set to pictures that take focus.
bool isCommand(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const PictureBox *>(w);
}

void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    // Aborts the whole run rather than one test: every later key click goes to the focus widget of
    // the active window.
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the window does not become active");
}

// Presses Tab until the named control has the focus.
void tabTo(const char *name)
{
    // Stops after 100 presses, so a name that is never reached fails at the comparison instead of
    // looping forever.
    for (int i = 0; i < 100 && QApplication::focusWidget()->objectName() != QLatin1String(name); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
}

// What Tab goes through in a window, once round, from the widget that has
// the focus: the names, by pressing the key as a user does.
QStringList walkWithTab(QWidget *window)
{
    activate(window);
    // When no control of this window has focus, one Tab first puts the focus inside it.
    if (!QApplication::focusWidget() || !window->isAncestorOf(QApplication::focusWidget()))
        QTest::keyClick(window, Qt::Key_Tab);
    QWidget *start = QApplication::focusWidget();
    QStringList names;
    // At most 300 presses. The round ends when the focus comes back to the starting widget, so
    // start is listed once, first.
    for (int i = 0; start && i < 300; ++i) {
        QWidget *here = QApplication::focusWidget();
        names << here->objectName();
        QTest::keyClick(here, Qt::Key_Tab);
        // Checked after the click but before the next name is added, so the starting control is
        // not listed twice.
        if (QApplication::focusWidget() == start)
            break;
        // A control that keeps Tab for itself (a grid moving from cell to
        // cell) traps the keyboard user.
        if (QApplication::focusWidget() == here) {
            names << QStringLiteral("(Tab stays in %1)").arg(here->objectName());
            break;
        }
    }
    return names;
}

// Every command the user can see is reached, after every field.
void checkChain(QWidget *window, const QStringList &chain, const QStringList &fieldsInOrder)
{
    // Splits the walked names into fields and commands, keeping chain order within each list.
    QStringList fields, commands;
    for (const QString &name : chain) {
        QWidget *w = window->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        (isCommand(w) ? commands : fields) << name;
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const auto *picture = qobject_cast<PictureBox *>(w);
        // Clickable pictures get Qt::TabFocus from setClickable, so a focus policy other than
        // NoFocus marks a command picture. Plain art is not required to be reached.
        const bool clickable = qobject_cast<QPushButton *>(w) || (picture && picture->focusPolicy() != Qt::NoFocus);
        if (clickable && w->isVisibleTo(window) && w->isEnabled())
            QVERIFY2(commands.contains(w->objectName()), qPrintable(w->objectName()));
    }
    // Fields first, then commands: rotate the round to start at the first field.
    QStringList round = chain;
    // Example: chain [cmdOk, txtA, txtB, cmdEsci] with fields [txtA, txtB] becomes [txtA, txtB,
    // cmdEsci, cmdOk]. The next loop then requires the first two entries to be fields, so the
    // fields form one unbroken run before any command.
    if (!fields.isEmpty())
        std::rotate(round.begin(), round.begin() + round.indexOf(fields.first()), round.end());
    for (qsizetype i = 0; i < fields.size(); ++i)
        QVERIFY2(!isCommand(window->findChild<QWidget *>(round.at(i))), qPrintable(round.at(i)));
    // Each command starts with Space and with Enter, as a click would start
    // it (its own work is the business of its window's tests: here it is
    // cut off).
    for (const QString &name : commands) {
        // Each command's click connections are cut so that its real work never runs; the string
        // form of disconnect serves PictureBox, which is not a QAbstractButton.
        QWidget *command = window->findChild<QWidget *>(name);
        // Only its clicks: other connections (the accessibility cache's
        // among them) stay.
        if (auto *button = qobject_cast<QAbstractButton *>(command))
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        else
            QObject::disconnect(command, SIGNAL(clicked()), nullptr, nullptr);
        // Spy on clicked after disconnecting, so only the two key presses below are counted.
        QSignalSpy started(command, SIGNAL(clicked()));
        command->setFocus();
        QTest::keyClick(command, Qt::Key_Space);
        QTest::keyClick(command, Qt::Key_Return);
        // Exactly two clicks: one from Space, one from Return.
        QVERIFY2(started.count() == 2, qPrintable(name));
    }
    if (!fieldsInOrder.isEmpty()) {
        QStringList fromFirst = fields;
        // indexOf gives -1 when the expected first field was not walked, so qMax clamps to 0 and
        // the comparison below then fails on content. Example: expected [txtFile] against fields
        // [txtFile] passes.
        std::rotate(fromFirst.begin(), fromFirst.begin() + qMax<qsizetype>(0, fromFirst.indexOf(fieldsInOrder.first())),
                    fromFirst.end());
        QCOMPARE(fromFirst.mid(0, fieldsInOrder.size()), fieldsInOrder);
    }
}

// What a screen reader says of each control the walk reached: a role that
// says what it is and a name, none said twice in one window; a grid or a list
// gives its headings and cells.
QStringList unheard(QWidget *window, const QStringList &chain)
{
    // These roles say nothing about what kind of control is focused, so a screen reader user could
    // not tell it apart.
    static const QList<QAccessible::Role> anonymous = {QAccessible::NoRole, QAccessible::Client, QAccessible::Pane,
                                                       QAccessible::Grouping, QAccessible::Graphic};
    QStringList problems;
    // Maps each spoken name to the control that last gave it, to report a duplicate with both
    // object names.
    QHash<QString, QString> heard; // name -> control
    for (const QString &objectName : chain) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(window->findChild<QWidget *>(objectName));
        if (!a || anonymous.contains(a->role())) {
            problems << objectName + QStringLiteral(": no role");
            continue;
        }
        const QString name = spokenName(window->findChild<QWidget *>(objectName));
        if (name.isEmpty())
            problems << objectName + QStringLiteral(": no name");
        else if (heard.contains(name))
            problems << QStringLiteral("%1 and %2: both \"%3\"").arg(heard[name], objectName, name);
        // Inserted even when empty; an empty name is reported as no name before the duplicate test
        // is reached.
        heard.insert(name, objectName);
        if (QAccessibleTableInterface *table = a->tableInterface()) {
            // A missing heading counts only when there is more than one column, so a single-column
            // list may go without one.
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->columnDescription(c).isEmpty() && table->columnCount() > 1)
                    problems << objectName + QStringLiteral(": column %1 has no heading").arg(c);
            // A table with rows must hand out an interface for its first cell, or the reader
            // cannot speak any cell.
            if (table->rowCount() > 0 && !table->cellAt(0, 0))
                problems << objectName + QStringLiteral(": no cells");
        }
    }
    return problems;
}

// Relative luminance: each 0–255 channel is linearised from its sRGB value, then weighted 0.2126,
// 0.7152 and 0.0722. White gives 1, black 0.
double luminance(QRgb rgb)
{
    const auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Ratio from 1 (same colours) to 21: white against black gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus mark of each command the walk reached, as the window shows it:
// across the middle of each side of the command, within a few pixels of its
// edge, at least two pixels in a row whose colour stands 3:1 from what the
// same pixels show without the focus.
QStringList faintMarks(QWidget *window, const QStringList &chain)
{
    QStringList problems;
    for (const QString &objectName : chain) {
        auto *command = window->findChild<QWidget *>(objectName);
        if (!isCommand(command))
            continue;
        // With no focus anywhere, the first grab shows the command without its ring.
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        const QImage before = window->grab().toImage();
        command->setFocus();
        const QImage after = window->grab().toImage();
        // Grabs are in device pixels, so each logical point is multiplied by the pixel ratio
        // before a pixel is read.
        const qreal scale = after.devicePixelRatio();
        const QRect r(command->mapTo(window, QPoint(0, 0)), command->size());
        // Every probe starts 6 logical pixels outside the command, so that margin must lie inside
        // the window for the probes to be read.
        if (!window->rect().contains(r.adjusted(-6, -6, 6, 6))) {
            problems << objectName + QStringLiteral(": out of sight");
            continue;
        }
        struct Side { QPoint from; QPoint step; const char *name; };
        // Each probe starts 6 pixels outside the middle of one side and steps inward through 13
        // points (i = 0 to 12), ending 6 pixels inside the command's edge.
        const Side sides[] = {
            {{r.center().x(), r.top() - 6}, {0, 1}, "top"},
            {{r.center().x(), r.bottom() + 6}, {0, -1}, "bottom"},
            {{r.left() - 6, r.center().y()}, {1, 0}, "left"},
            {{r.right() + 6, r.center().y()}, {-1, 0}, "right"},
        };
        for (const Side &side : sides) {
            int run = 0, best = 0;
            for (int i = 0; i <= 12; ++i) {
                const QPoint at = (side.from + side.step * i) * scale;
                // Points outside the grabbed image count as unmarked and break the run.
                const bool marked = after.rect().contains(at)
                    && contrast(after.pixel(at), before.pixel(at)) >= 3.0;
                run = marked ? run + 1 : 0;
                best = std::max(best, run);
            }
            // The run is counted in one-pixel logical steps and must reach 2 × scale: two steps at
            // ratio 1, four at ratio 2.
            if (best < 2 * scale)
                problems << QStringLiteral("%1: faint focus mark on the %2 side").arg(objectName, QLatin1String(side.name));
        }
    }
    return problems;
}

// Turns a list of C strings into a QStringList for the data tables.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *n : list)
        result << QString::fromLatin1(n);
    return result;
}

} // namespace

class TestKeyboard : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpCase();
        // Every registered window is built once for the whole suite and destroyed in
        // cleanupTestCase.
        WindowRegistry::instance().createAll();
    }
    void cleanupTestCase() { WindowRegistry::instance().destroyAll(); }
    void init() { setUp(); }
    void cleanup()
    {
        tearDown();
        // Each test ends with no top-level window shown, so the next one starts from a known focus
        // state.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    void commandPictureKeys();
    void persistentWindowsByTab_data();
    void persistentWindowsByTab();
    void dialogsByTab_data();
    void dialogsByTab();
    void pageWindowShortcuts();
    void archiveToSearchAndBackByKeys();
    void newBookToSavedPageByKeys();
};

void TestKeyboard::commandPictureKeys()
{
    // Enter and Space start a command picture as a click does; a disabled
    // one does nothing; a plain picture is never reached.
    QWidget window;
    auto *command = new PictureBox(&window);
    command->setClickable(true);
    auto *art = new PictureBox(&window);
    QSignalSpy clicks(command, &PictureBox::clicked);
    window.show();
    command->setFocus();
    QTest::keyClick(command, Qt::Key_Return);
    QTest::keyClick(command, Qt::Key_Space);
    QTest::keyClick(command, Qt::Key_Enter);
    // One click each for Return, Space and Enter.
    QCOMPARE(clicks.count(), 3);
    command->setEnabled(false);
    QTest::keyClick(command, Qt::Key_Space);
    // A disabled picture ignores Space: the count stays at 3.
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(command->focusPolicy(), Qt::TabFocus);
    QCOMPARE(art->focusPolicy(), Qt::NoFocus);
    // A click starts it and leaves the focus in the field being filled.
    auto *field = new QLineEdit(&window);
    field->show();
    command->setEnabled(true);
    activate(&window);
    field->setFocus();
    // The picture takes focus only by Tab, so the mouse click fires clicked while the line edit
    // keeps the focus.
    QTest::mouseClick(command, Qt::LeftButton);
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestKeyboard::persistentWindowsByTab_data()
{
    using Make = std::function<PersistentWindow *()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("launcher") << Make([] { return new TfrmAvvio; }) << QStringList();
    QTest::newRow("members archive")
        << Make([] { return new TfrmCandidati; })
        << names({"txtCandidato", "txtSesso", "txtDataNasc", "txtCittadinanza", "txtLuogoNasc", "txtIndirizzo",
                  "txtCitta", "txtCap", "txtSettore", "txtCodFisc", "txtPartitaIva", "txtPatente", "txtStudio",
                  "txtLingue", "txtEmail", "txtTel", "txtCel", "txtDocumento", "txtEnteRil", "txtInizioTes",
                  "txtFineTes", "txtEsperienze", "txtCompetenze", "txtDisponibilita", "txtNote", "chkRicontatta"});
    QStringList slotFields;
    // Five fields per slot, slots A to H in turn: txtNome_A, txtUM_A, … txtPrezzo_H, forty names
    // in the expected Tab order.
    for (QChar x = u'A'; x <= u'H'; x = QChar(x.unicode() + 1))
        for (const char *f : {"txtNome_", "txtUM_", "txtCaratteristiche_", "txtCodice_", "txtPrezzo_"})
            slotFields << QString::fromLatin1(f) + x;
    QTest::newRow("register page") << Make([] { return new TfrmListinoPrezzi; }) << slotFields;
    QTest::newRow("new book") << Make([] { return new TfrmCreaCatalogo; }) << names({"txtFile"});
    QTest::newRow("book list") << Make([] { return new TfrmApriCatalogo; }) << names({"lstFiles"});
    QTest::newRow("password") << Make([] { return new TfrmPassword; }) << names({"txtPassword"});
    QTest::newRow("password change") << Make([] { return new TfrmCambiaPassword; })
                                     << names({"txtPasswordOld", "txtPasswordNew", "txtConferma"});
}

void TestKeyboard::persistentWindowsByTab()
{
    QFETCH(std::function<PersistentWindow *()>, make);
    QFETCH(QStringList, fields);
    TestFolder folder;
    // A register book named Soci is made in the test folder before the window is built.
    RegisterBook::create(QStringLiteral("Soci"));
    // A window of its own, whose commands can be cut off from their work.
    std::unique_ptr<PersistentWindow> window(make());
    window->present();
    // The test screen is smaller than the work windows' design.
    window->showNormal();
    window->resize(1024, 740);
    const QStringList chain = walkWithTab(window.get());
    checkChain(window.get(), chain, fields);
    const QStringList problems = unheard(window.get(), chain) + faintMarks(window.get(), chain);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestKeyboard::dialogsByTab_data()
{
    QTest::addColumn<std::function<QDialog *(QWidget *)>>("make");
    QTest::addColumn<QStringList>("fields");
    // An empty name means no button may be the default at all.
    QTest::addColumn<QString>("defaultButton"); // the one Enter presses wherever the focus is
    using Make = std::function<QDialog *(QWidget *)>;
    QTest::newRow("search") << Make([](QWidget *p) { return new TfrmTrovaCandidati(p); })
                            << names({"txtCandidato", "txtDataNasc", "txtCittadinanza", "txtLuogoNasc"}) << QString();
    QTest::newRow("recontact") << Make([](QWidget *p) { return new TfrmDaRicontattare(p); }) << names({"txtTrova"}) << QString();
    QTest::newRow("attachments") << Make([](QWidget *p) { return new TfrmAllegaCartella(p); }) << QStringList() << QString();
    // One member is stored first so the export grid has a row, exercising the cell check and Tab
    // leaving a filled grid.
    QTest::newRow("export") << Make([](QWidget *p) {
        // A grid with cells: Tab must still leave it.
        TSchedaAnagrafica member;
        member.Candidato = QStringLiteral("Rossi Mario");
        MemberArchive().append(member);
        return new TfrmExpCandidati(p);
    }) << QStringList() << QString();
    QTest::newRow("privacy") << Make([](QWidget *p) { return new TfrmPrivacy(p); })
                             << names({"txtStudioDent", "txtTelDent", "txtIvaDent", "txtCodFiscDent"}) << QString();
    QTest::newRow("title page") << Make([](QWidget *p) { return new TfrmFrontespizioReg(p); })
                                << names({"txtComune", "txtProvincia", "txtNumero", "txtPagine", "txtCommittente"}) << QString();
    QTest::newRow("fiscal code check") << Make([](QWidget *p) { return new TfrmCodFisc(p); }) << names({"txtCodFisc"}) << QString();
    QTest::newRow("VAT number check") << Make([](QWidget *p) { return new TfrmPartitaIva(p); })
                                      << names({"txtPartitaIva"}) << QString();
    QTest::newRow("help") << Make([](QWidget *p) { return new TfrmGuida(p); }) << QStringList() << QString();
    QTest::newRow("webcam") << Make([](QWidget *p) { return new TfrmWebCam(p); }) << QStringList() << QString();
    QTest::newRow("photo zoom") << Make([](QWidget *p) { return new TfrmZoom(p); }) << QStringList() << QString();
    QTest::newRow("information") << Make([](QWidget *p) { return new TfrmInfo(p); }) << QStringList() << QString();
    QTest::newRow("credits") << Make([](QWidget *p) { return new TfrmSplash(p); }) << QStringList() << QString();
    QTest::newRow("instructions") << Make([](QWidget *p) { return new TfrmIstruzioni(p); }) << QStringList() << QString();
    QTest::newRow("card print")
        << Make([](QWidget *p) { return new TfrmStampaCandidati(p, TSchedaAnagrafica(), QImage()); }) << QStringList() << QStringLiteral("btnStampa");
    QTest::newRow("card preview")
        << Make([](QWidget *p) { return new TfrmAnteprimaCandidati(p, TSchedaAnagrafica(), QImage()); })
        << QStringList() << QStringLiteral("btnStampa");
    QTest::newRow("page print") << Make([](QWidget *p) { return new TfrmStampaProdotto(p, {}); }) << QStringList() << QStringLiteral("btnStampa");
    QTest::newRow("page preview") << Make([](QWidget *p) { return new TfrmAnteprimaProdotto(p, {}); }) << QStringList() << QStringLiteral("btnStampa");
    QTest::newRow("import") << Make([](QWidget *p) { return new TfrmImportaSoci(p); }) << QStringList() << QString();
    QTest::newRow("common values")
        << Make([](QWidget *p) { return new TfrmValoriComuni({{3, QString()}, {8, QStringLiteral("Socio ordinario")}}, p); })
        << names({"txtValore3", "txtValore8"}) << QStringLiteral("cmdOk");
    QTest::newRow("statistics") << Make([](QWidget *p) { return new TfrmStatistiche(p); }) << QStringList() << QString();
    QTest::newRow("backups") << Make([](QWidget *p) { return new TfrmCopieSicurezza(p); }) << names({"lstCopie"})
                             << QString();
    QTest::newRow("fees") << Make([](QWidget *p) {
        // Given a member before it is shown, so the window opens with that member's fees.
        auto *w = new TfrmQuote(p);
        TSchedaAnagrafica member;
        member.Candidato = QStringLiteral("Rossi Mario");
        w->setMember(1, member);
        return w;
    }) << names({"grdQuote", "cmbAnno", "txtData", "txtImporto", "cmbModalita", "txtNote"}) << QString();
    QTest::newRow("fees owed") << Make([](QWidget *p) { return new TfrmQuoteMancanti(p); })
                               << names({"cmbAnno", "grdMancanti"}) << QString();
    QTest::newRow("payments without a member") << Make([](QWidget *p) { return new TfrmVersamentiSenzaSocio(p); })
                                               << names({"grdVersamenti"}) << QString();
    QTest::newRow("fees settings") << Make([](QWidget *p) { return new TfrmImpostazioniQuote(p); })
                                   << names({"txtNome", "txtIndirizzo", "txtCodiceFiscale", "grdQuoteAnnue"})
                                   << QString();
}

void TestKeyboard::dialogsByTab()
{
    QFETCH(std::function<QDialog *(QWidget *)>, make);
    QFETCH(QStringList, fields);
    QFETCH(QString, defaultButton);
    TestFolder folder;
    QWidget opener;
    opener.show();
    // Parented to a visible opener and deleted explicitly once the checks are done.
    QDialog *dialog = make(&opener);
    bool walked = false;
    // All checks run inside the handler that Modal::show calls with the dialog; walked proves the
    // handler ran at all.
    Modal::setHandlerForTesting([&](QDialog *shown) {
        walked = true;
        const QStringList chain = walkWithTab(shown);
        checkChain(shown, chain, fields);
        const QStringList problems = unheard(shown, chain) + faintMarks(shown, chain);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Enter in a field, list or grid belongs to it: no button takes it,
        // unless the window is a form that Enter confirms.
        for (QWidget *w : shown->findChildren<QWidget *>()) {
            // Skips commands and anything that cannot take focus, is hidden, is disabled, or
            // passes its focus to a proxy.
            if (isCommand(w) || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(shown) || !w->isEnabled()
                || w->focusProxy())
                continue;
            w->setFocus();
            // Wherever the focus is, only the button named in the data is default; with an empty
            // name none is expected, unless a button has an empty object name.
            for (const QPushButton *b : shown->findChildren<QPushButton *>())
                QVERIFY2(b->isDefault() == (b->objectName() == defaultButton),
                         qPrintable(w->objectName() + QStringLiteral(": ") + b->objectName()));
        }
    });
    Modal::show(dialog);
    QVERIFY(walked);
    delete dialog;
}

void TestKeyboard::pageWindowShortcuts()
{
    // The archive's keys work in the page window too, and say so.
    TestFolder folder;
    auto *pages = qobject_cast<TfrmListinoPrezzi *>(WindowRegistry::instance().window(QStringLiteral("frmListinoPrezzi")));
    // Opens the file Soci.qvl in the test folder under the book name Soci.
    pages->openBook(folder.file(QStringLiteral("Soci.qvl")), QStringLiteral("Soci"));
    pages->present();
    activate(pages);
    QCOMPARE(pages->findChild<QWidget *>(QStringLiteral("cmdSalva"))->toolTip(),
             QStringLiteral("Salva la scheda corrente. (Ctrl+S)"));
    for (int page = 1; page <= 2; ++page) {
        // Ctrl+N starts a page, four fields of slot 0 are filled, and Ctrl+S saves it; done twice,
        // this leaves two pages.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        for (TSlotPagina::FieldId id : {TSlotPagina::fNome, TSlotPagina::fUM, TSlotPagina::fCaratteristiche,
                                        TSlotPagina::fCodice})
            pages->edit(0, id)->setText(QStringLiteral("pagina %1").arg(page));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    }
    const auto shownPage = [pages] { return pages->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(); };
    // After the second save the position label shows the page just saved.
    QCOMPARE(shownPage(), QStringLiteral("2"));
    // Ctrl+Home goes to the first page, PageDown to the next, PageUp to the previous, and Ctrl+End
    // to the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(shownPage(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(shownPage(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QCOMPARE(shownPage(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(shownPage(), QStringLiteral("2"));
    QString helped;
    // The handler records which dialog F1 opened instead of letting it run.
    Modal::setHandlerForTesting([&](QDialog *dialog) { helped = dialog->objectName(); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(helped, QStringLiteral("frmGuida"));
    // Each save records one message and nothing else appears, so the navigation keys raised no
    // box.
    QCOMPARE(m_messages->shown().size(), 2); // the two saves
}

void TestKeyboard::archiveToSearchAndBackByKeys()
{
    // Launcher, members archive, a new member saved, found again with the
    // search window, back to the launcher: keys only.
    TestFolder folder;
    auto *launcher = WindowRegistry::instance().window(QStringLiteral("frmAvvio"));
    launcher->present();
    activate(launcher);
    // btnApp01 on the launcher opens the members archive.
    tabTo("btnApp01");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *archive = WindowRegistry::instance().window(QStringLiteral("frmCandidati"));
    QVERIFY(archive->isVisible());
    activate(archive);

    // The fields a save needs, each reached with Enter.
    const QMap<QString, QString> typed = {
        {"txtCandidato", "Rossi Mario"}, {"txtSesso", "M"}, {"txtDataNasc", "10/12/1980"},
        {"txtCittadinanza", "Italiana"}, {"txtLuogoNasc", "Roma"}, {"txtIndirizzo", "Via Roma 1"},
        {"txtCitta", "Roma"}, {"txtCap", "00184"}, {"txtSettore", "Socio ordinario"}, {"txtCodFisc", "RSSMRA80T10H501A"},
        {"txtCel", "333 1234567"}, {"txtCompetenze", "01/01/2024"}};
    // Twenty-five Enter presses, each moving on; text is typed only into fields named in the map,
    // and the rest are passed empty.
    for (int field = 0; field < 25; ++field) {
        const QString name = QApplication::focusWidget()->objectName();
        if (typed.contains(name))
            QTest::keyClicks(QApplication::focusWidget(), typed[name]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // The insertion notice is the only message: no field was reported missing or wrong.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
    QCOMPARE(MemberArchive().read(0)->Candidato, QStringLiteral("Rossi Mario"));

    // Ctrl+N clears to a new card, so the name seen afterwards must come from the search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    // Runs in place of the search dialog. It types "rossi", presses btnCerca with Space, then
    // picks the first result with Down and Return.
    Modal::setHandlerForTesting([](QDialog *dialog) {
        activate(dialog);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rossi"));
        tabTo("btnCerca");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        tabTo("lstRecords");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(archive->findChild<QLineEdit *>(QStringLiteral("txtCandidato"))->text(), QStringLiteral("Rossi Mario"));
    // Position 1 is the card saved above, the only one in the archive.
    QCOMPARE(archive->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));

    activate(archive);
    // cmdEsci hides the archive and brings back the launcher.
    tabTo("cmdEsci");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!archive->isVisible());
    QVERIFY(launcher->isVisible());
}

void TestKeyboard::newBookToSavedPageByKeys()
{
    // Launcher, a new book named and created with Enter, the book list, the
    // book opened with Enter, its first page saved with Ctrl+S: keys only.
    TestFolder folder;
    auto *launcher = WindowRegistry::instance().window(QStringLiteral("frmAvvio"));
    launcher->present();
    activate(launcher);
    tabTo("btnApp02");
    // Space on btnApp02 opens the new-book window; typing a name and pressing Return creates the
    // file and returns to the launcher.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    activate(WindowRegistry::instance().window(QStringLiteral("frmCreaCatalogo")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Soci 2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Soci 2026.qvl"))));
    QVERIFY(launcher->isVisible());

    activate(launcher);
    // btnApp03 opens the book list, where Down selects the new book and Return opens it in the
    // page window.
    tabTo("btnApp03");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *list = WindowRegistry::instance().window(QStringLiteral("frmApriCatalogo"));
    activate(list);
    tabTo("lstFiles");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *pages = qobject_cast<TfrmListinoPrezzi *>(WindowRegistry::instance().window(QStringLiteral("frmListinoPrezzi")));
    QVERIFY(pages->isVisible());
    QCOMPARE(pages->bookName(), QStringLiteral("Soci 2026"));
    activate(pages);
    // Four lines typed, each followed by Return to move to the next field of the page.
    for (const char *line : {"1. Rossi Mario (Socio)", "nato a Roma", "Via Roma 1", "Ammissione: 01/01/2024"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(line));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Only the last message is checked; others may precede it.
    QCOMPARE(m_messages->texts().last(), QStringLiteral("La scheda corrente è stata inserita in archivio."));
    // read(1) is the first page; its slot 0 name holds the first line typed.
    QCOMPARE(RegisterBook(folder.file(QStringLiteral("Soci 2026.qvl")), QStringLiteral("Soci 2026")).read(1)->slotTexts[0].Nome,
             QStringLiteral("1. Rossi Mario (Socio)"));
    // Closed here, since this window is not a child of the test's own objects.
    pages->close();
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
