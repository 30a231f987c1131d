#include "app/startup.h"

#include "access/frmpassword.h"
#include "base/backups.h"
#include "base/programmodule.h"
#include "base/recordfile.h"
#include "base/formats.h"
#include "base/imagefiles.h"
#include "ui/eventhook.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Qt's own dialogs in Italian: "Sì", "Annulla", the print and file dialogs.
void loadItalianTranslations(QApplication &app)
{
    const QStringList folders = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const char *catalogue : {"qtbase_it", "qtmultimedia_it"}) {
        auto *translator = new QTranslator(&app);
        bool loaded = false;
        for (const QString &folder : folders)
            if ((loaded = translator->load(QString::fromLatin1(catalogue), folder)))
                break;
        if (loaded)
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

// An import killed part way is taken out of the archive when it is next
// opened; the user hears how many cards went.
void showInterruptedAppend(const QString &path, qint64 records)
{
    if (records == RecordFile::JournalSetAside) {
        Messages::warning(QStringLiteral("Attenzione: accanto al file %1 c'era il promemoria di un'importazione "
                                         "interrotta che non appartiene a questo file (per esempio copiato con la "
                                         "cartella, o rimasto da un file poi ripristinato).\n\r\n\rIl file non è stato "
                                         "modificato; il promemoria è stato messo da parte con l'ora nel nome.")
                              .arg(QFileInfo(path).fileName()));
        return;
    }
    Messages::warning(QStringLiteral("Attenzione: un'importazione nel file %1 era stata interrotta prima della fine "
                                     "(il programma è stato chiuso o il computer spento).\n\r\n\r%2: il file è di "
                                     "nuovo com'era prima dell'importazione.")
                          .arg(QFileInfo(path).fileName(),
                               records == 1 ? QStringLiteral("La scheda che aveva già scritto è stata tolta")
                                            : QStringLiteral("Le %1 schede che aveva già scritto sono state tolte")
                                                  .arg(QLocale(QLocale::Italian).toString(records))));
}

// The module with every window but the password window: its start takes the
// password window over and makes the others, and gives back its end.
constexpr char WorkModule[] = "quorvel_work";
using WorkEnd = void (*)();
using WorkStart = WorkEnd (*)(PersistentWindow *first);

} // namespace

namespace Startup {

void prepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Quorvel con Vori"));
    // Desktops match the windows to the launcher quorvel-con-vori.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel-con-vori"));
    // The main window is only hidden while a work window is shown; the program
    // ends through the launcher, not when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    loadItalianTranslations(app);
    Formats::applyProcessWide();
    // In a message box: a status line would be covered by the next hint.
    Backups::setReporter(Messages::warning);
    RecordFile::setRecoveryReporter(showInterruptedAppend);
}

int run(int argc, char **argv)
{
    ImageFiles::limitDecoderMemory();
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    std::unique_ptr<QApplication> app;
    {
        const Formats::ItalianSystemLocale italian;
        app = std::make_unique<QApplication>(argc, argv);
    }
    prepareApplication(*app);

    // The password window is shown as soon as it exists. The rest of the
    // program, its other windows with the libraries they need (charts,
    // printing, spreadsheets, zip files), is the module quorvel_work beside the
    // program, loaded once the password window has been painted, so that it
    // appears without waiting for them. The module takes the window over.
    QPointer<TfrmPassword> first = new TfrmPassword;
    // What the module gives back to end with: every window goes, the
    // password window too. Null while the module is not loaded.
    WorkEnd end = nullptr;
    new EventHook(first, [&end, first, made = false](QEvent *event) mutable {
        if (event->type() == QEvent::Paint && !made) {
            made = true;
            QTimer::singleShot(0, [&end, first] {
                QString error;
                const auto start =
                    reinterpret_cast<WorkStart>(ProgramModule::resolve(WorkModule, "quorvel_work_start", &error));
                if (!start) {
                    Messages::error(QStringLiteral("Impossibile avviare il programma: nella sua cartella manca o è "
                                                   "danneggato il file lib%1.so.\n\r\n\r%2\n\r\n\rSi consiglia di "
                                                   "reinstallare il software.")
                                        .arg(QString::fromLatin1(WorkModule), error));
                    QCoreApplication::exit(1);
                    return;
                }
                if (first)
                    end = start(first);
            });
        }
        return false;
    });
    first->present();
    const int code = QApplication::exec();
    if (end)
        end();
    else
        delete first;
    Backups::waitForCopies();
    return code;
}

} // namespace Startup
