/*
 * Tests the membership-fee code against a ledger file, Quote.sqlite, in each test's own
 * TestFolder. It covers reading and spelling euro amounts, receipt numbers per year with no gaps
 * or reuse, matching payments to member cards by fiscal code or name, the lists of who paid and
 * who owes, daily backup copies and their restore, and the windows that record, cancel and assign
 * payments. WindowTest supplies setUp and tearDown and m_messages, which queues answers and typed
 * text for questions and records every message shown. init fixes Clock at 15/06/2026 10:00 and
 * cleanup clears it. Killed writers run as child processes.
 */
#include "base/backups.h"
#include "app/frmcopiesicurezza.h"
#include "base/clock.h"
#include "fees/amounts.h"
#include "fees/cardpayments.h"
#include "fees/feeledger.h"
#include "fees/frmquote.h"
#include "fees/frmquotemancanti.h"
#include "fees/frmversamentisenzasocio.h"
#include "fees/owing.h"
#include "fees/receipt.h"
#include "members/frmcandidati.h"
#include "members/memberarchive.h"
#include "report/reportpreview.h"
#include "report/reportrenderer.h"
#include "support/filecapabilities.h"
#include "support/pdfwords.h"
#include "support/testfolder.h"
#include "support/windowtest.h"
#include "ui/picturebox.h"
#include "ui/filedialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <thread>

using FeeLedger::Method;
using FeeLedger::Payment;

namespace {

// A payment from card member carrying Rossi's fiscal code and name; tests clear or change these to
// test matching.
Payment paymentOf(qint64 member, int year, const QDate &paid, qint64 cents, Method method = Method::Cash)
{
    Payment p;
    p.member = member;
    p.fiscalCode = QStringLiteral("RSSMRA80A01H501U");
    p.name = QStringLiteral("Rossi Mario");
    p.year = year;
    p.paid = paid;
    p.cents = cents;
    p.method = method;
    return p;
}

// The card numbers with a payment of `year` not cancelled, as the ledger
// records them.
QSet<qint64> paidFor(int year)
{
    // A ledger that cannot be read gives the empty set, the same as no payments at all.
    QSet<qint64> paid;
    for (const FeeLedger::Share &share : FeeLedger::shares(year).value_or(QList<FeeLedger::Share>()))
        paid.insert(share.member);
    return paid;
}

} // namespace

// A member card: the name goes in Candidato, the admission date in Competenze and the leaving date
// in Disponibilita, plus an e-mail and a fixed mobile number. Dates are dd/mm/yyyy text.
TSchedaAnagrafica card(const QString &name, const QString &admitted, const QString &left = QString(),
                       const QString &email = QString())
{
    TSchedaAnagrafica s;
    s.Candidato = name;
    s.Competenze = admitted;
    s.Disponibilita = left;
    s.Email = email;
    s.Cel = QStringLiteral("333 1234567");
    return s;
}

// Each test works in its own TestFolder, where the ledger and its Backup folder are created.
class TestFees : public WindowTest
{
    Q_OBJECT

private slots:
    // Runs once before all tests; setUp and tearDown run around each one.
    void initTestCase() { setUpCase(); }
    void init()
    {
        setUp();
        // Every test starts at 10:00 on 15/06/2026 by the program's clock. This fixes the
        // date-field default, the "after today" check, the current year and the date written into
        // notes.
        Clock::setForTesting(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    void cleanup()
    {
        // Cleared before tearDown, so no later test inherits a set clock.
        Clock::setForTesting({});
        tearDown();
    }

    void amounts_data();
    void amounts();
    void amountsInWords_data();
    void amountsInWords();
    void receiptsNumberedPerYearWithoutGaps();
    void whoPaidAndHowMuch();
    void whosePaymentItIs_data();
    void whosePaymentItIs();
    void paymentsOfSomeoneNoLongerThere();
    void associationAndYearlyFees();
    void anOlderLedgerIsBroughtUpToDate();
    void twoCopiesNeverShareANumber();
    void aLedgerThatCannotBeUsed_data();
    void aLedgerThatCannotBeUsed();
    void dailyCopyAndRestore();
    void aCopyDamagedInsideIsNotRestored();
    void aLedgerPutBackNeverHandsANumberOutTwice();
    void aKilledWritesJournalNeverReachesALedgerPutBack();
    void importedPaymentsTakeTheirReceiptLater();
    void receiptOnHalfASheet();
    void recordingFromTheWindow_data();
    void recordingFromTheWindow();
    void cancellingAReceipt();
    void anotherPersonsPaymentsAreNotShown();
    void whoStillOwes();
    void owingSummary_data();
    void owingSummary();
    void openedForTheMemberShown();
};

void TestFees::amounts_data()
{
    using Amounts::Problem;
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<int>("problem");
    // Comma or point as the decimal mark, an optional euro sign or word, and a point as the
    // thousands mark in groups of three: "1.250,50" is 125050 cents.
    QTest::newRow("whole euro") << "30" << qint64(3000) << int(Problem::None);
    QTest::newRow("comma") << "30,00" << qint64(3000) << int(Problem::None);
    QTest::newRow("point") << "30.00" << qint64(3000) << int(Problem::None);
    QTest::newRow("one decimal") << "30,5" << qint64(3050) << int(Problem::None);
    QTest::newRow("euro sign before") << "€ 30" << qint64(3000) << int(Problem::None);
    QTest::newRow("euro sign after") << "30 €" << qint64(3000) << int(Problem::None);
    QTest::newRow("the word") << "30 Euro" << qint64(3000) << int(Problem::None);
    QTest::newRow("thousands and cents") << "1.250,50" << qint64(125050) << int(Problem::None);
    QTest::newRow("thousands alone") << "1.250" << qint64(125000) << int(Problem::None);
    // One million euro is the highest amount accepted; one cent more is TooLarge.
    QTest::newRow("a million") << "1.000.000" << qint64(100000000) << int(Problem::None);
    QTest::newRow("past a million") << "1000000,01" << qint64(-1) << int(Problem::TooLarge);
    QTest::newRow("far past a million") << "99999999999999" << qint64(-1) << int(Problem::TooLarge);
    QTest::newRow("negative") << "-30" << qint64(-1) << int(Problem::Negative);
    // Zero reads as 0 cents and is still flagged Zero, so a value can come with a problem.
    QTest::newRow("zero") << "0,00" << qint64(0) << int(Problem::Zero);
    QTest::newRow("letters") << "trenta" << qint64(-1) << int(Problem::NotAnAmount);
    QTest::newRow("three decimals") << "30,005" << qint64(-1) << int(Problem::NotAnAmount);
    QTest::newRow("a mark at the end") << "30," << qint64(-1) << int(Problem::NotAnAmount);
    // Four digits after a point are neither decimals nor a thousands group.
    QTest::newRow("a point in a wrong place") << "30.0000" << qint64(-1) << int(Problem::NotAnAmount);
    // A comma for thousands with a point for decimals is refused.
    QTest::newRow("point as decimals, English style") << "1,250.50" << qint64(-1) << int(Problem::NotAnAmount);
    // Blanks only are Empty, not NotAnAmount.
    QTest::newRow("empty") << "  " << qint64(-1) << int(Problem::Empty);
}

void TestFees::amounts()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QFETCH(int, problem);
    const Amounts::Parsed parsed = Amounts::parse(text);
    QCOMPARE(int(parsed.problem), problem);
    // -1 in the table stands for no cents value at all.
    QCOMPARE(parsed.cents.value_or(-1), cents);
    // For each row, problemText is empty exactly when there is no problem.
    QCOMPARE(Amounts::problemText(parsed.problem).isEmpty(), parsed.problem == Amounts::Problem::None);
}

void TestFees::amountsInWords_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("figures");
    // words gives the euros in Italian words, then the cents after a slash, then "euro". figures
    // uses a point for thousands and a comma for cents.
    QTest::newRow("30") << qint64(3000) << "trenta/00 euro" << "30,00";
    QTest::newRow("21") << qint64(2100) << "ventuno/00 euro" << "21,00";
    QTest::newRow("28,50") << qint64(2850) << "ventotto/50 euro" << "28,50";
    // The rows cover Italian spelling rules. ventitré takes an accent; ventuno and ventotto drop a
    // vowel; centottanta drops one while centootto keeps both.
    QTest::newRow("23") << qint64(2300) << "ventitré/00 euro" << "23,00";
    QTest::newRow("3") << qint64(300) << "tre/00 euro" << "3,00";
    QTest::newRow("108") << qint64(10800) << "centootto/00 euro" << "108,00";
    QTest::newRow("180") << qint64(18000) << "centottanta/00 euro" << "180,00";
    QTest::newRow("190") << qint64(19000) << "centonovanta/00 euro" << "190,00";
    QTest::newRow("1.250,05") << qint64(125005) << "milleduecentocinquanta/05 euro" << "1.250,05";
    QTest::newRow("2.000") << qint64(200000) << "duemila/00 euro" << "2.000,00";
    // A million is one word, unmilione, and less than a euro is still spelled with zero.
    QTest::newRow("1.000.000") << qint64(100000000) << "unmilione/00 euro" << "1.000.000,00";
    QTest::newRow("0,50") << qint64(50) << "zero/50 euro" << "0,50";
}

void TestFees::amountsInWords()
{
    QFETCH(qint64, cents);
    QFETCH(QString, words);
    QFETCH(QString, figures);
    QCOMPARE(Amounts::words(cents), words);
    QCOMPARE(Amounts::figures(cents), figures);
}

void TestFees::receiptsNumberedPerYearWithoutGaps()
{
    TestFolder folder;
    // Reading an empty ledger makes no file.
    const auto none = FeeLedger::ofMember(1);
    QVERIFY(none && none->isEmpty());
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Quote.sqlite"))));

    const auto first = FeeLedger::record(paymentOf(1, 2026, QDate(2026, 1, 10), 3000));
    const auto second = FeeLedger::record(paymentOf(2, 2026, QDate(2026, 2, 1), 3000, Method::Transfer));
    // Paid early in the next year for the old one: numbered in the year paid.
    const auto late = FeeLedger::record(paymentOf(3, 2026, QDate(2027, 1, 5), 3000));
    QVERIFY(first && second && late);
    // Numbers follow the year of the payment date, not the fee year, so the 2026 fee paid on 5
    // January 2027 gets 1/2027.
    QCOMPARE(first->receipt(), QStringLiteral("1/2026"));
    QCOMPARE(second->receipt(), QStringLiteral("2/2026"));
    QCOMPARE(late->receipt(), QStringLiteral("1/2027"));

    // A cancelled receipt stays, with its reason, and its number is not given again.
    QVERIFY(FeeLedger::cancel(second->id, QStringLiteral("importo sbagliato")));
    // A second cancel of the same payment fails.
    QVERIFY(!FeeLedger::cancel(second->id, QStringLiteral("di nuovo")));
    const auto third = FeeLedger::record(paymentOf(2, 2026, QDate(2026, 2, 2), 3500, Method::Transfer));
    // Number 2 stays with the cancelled receipt, so the next payment gets 3.
    QCOMPARE(third->receipt(), QStringLiteral("3/2026"));
    const auto listed = FeeLedger::ofMember(2);
    QVERIFY(listed);
    QCOMPARE(listed->size(), 2);
    // at(0) is the cancelled payment, recorded before the 3500 one.
    QVERIFY(listed->at(0).cancelled);
    QCOMPARE(listed->at(0).reason, QStringLiteral("importo sbagliato"));
    QCOMPARE(listed->at(0).receipt(), QStringLiteral("2/2026"));
    QCOMPARE(listed->at(1).cents, 3500);
    QCOMPARE(listed->at(1).name, QStringLiteral("Rossi Mario"));
    QCOMPARE(listed->at(1).paid, QDate(2026, 2, 2));
    QCOMPARE(listed->at(1).method, Method::Transfer);

    // One file, and nothing beside it once the calls are over.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Quote.sqlite")});
}

void TestFees::whoPaidAndHowMuch()
{
    TestFolder folder;
    QVERIFY(FeeLedger::record(paymentOf(1, 2025, QDate(2025, 3, 1), 3000)));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 3, 1), 3000)));
    QVERIFY(FeeLedger::record(paymentOf(2, 2026, QDate(2026, 3, 2), 2500, Method::Card)));
    // Member 2's two card payments, 2500 and 500, make one payer with 3000.
    QVERIFY(FeeLedger::record(paymentOf(2, 2026, QDate(2026, 4, 2), 500, Method::Card))); // the rest, later
    const auto wrong = FeeLedger::record(paymentOf(3, 2026, QDate(2026, 3, 3), 3000));
    // The cancelled payment keeps member 3 out of every total below.
    QVERIFY(FeeLedger::cancel(wrong->id, QStringLiteral("socio sbagliato")));

    // Cards 1 to 3 are the person the payments name.
    for (int n = 0; n < 3; ++n) {
        // Each of the three cards has the same name and fiscal code as the payments, so every
        // payment matches its card.
        TSchedaAnagrafica rossi = card(QStringLiteral("Rossi Mario"), QStringLiteral("01/01/2020"));
        rossi.CodFisc = QStringLiteral("RSSMRA80A01H501U");
        QVERIFY(MemberArchive().append(rossi));
    }
    QCOMPARE(paidFor(2026), QSet<qint64>({1, 2}));
    QCOMPARE(paidFor(2025), QSet<qint64>({1}));
    // Only members with a payment not cancelled appear: 1 and 2. For member 1 only the latest
    // year, 2026, is listed, not 2025.
    const auto last = FeeLedger::lastYearPaid({1, 2, 3, 4});
    QCOMPARE(last->size(), 2);
    QCOMPARE(last->value(1).size(), 1);
    QCOMPARE(last->value(1).first().year, 2026);
    QCOMPARE(last->value(2).first().year, 2026);
    const auto year = CardPayments::of(2026);
    QVERIFY(year);
    // 2026 has payers 1 and 2: 3000 in cash from member 1 plus 2500 + 500 by card from member 2
    // make 6000.
    QCOMPARE(year->totals.payers, 2);
    QCOMPARE(year->totals.cents, 6000);
    QCOMPARE(year->totals.centsByMethod, (QMap<Method, qint64>{{Method::Cash, 3000}, {Method::Card, 3000}}));
    QCOMPARE(year->unmatched, 0);
}

void TestFees::whosePaymentItIs_data()
{
    QTest::addColumn<QString>("paymentCode");
    QTest::addColumn<QString>("paymentName");
    QTest::addColumn<QString>("cardCode");
    QTest::addColumn<QString>("cardName");
    QTest::addColumn<bool>("same");
    // When the payment has a fiscal code, only the code decides. Codes are compared ignoring case
    // and blanks, and a card with no code never matches.
    QTest::newRow("same code") << "RSSMRA80A01H501U" << "Rossi Mario" << "RSSMRA80A01H501U" << "Rossi Mario" << true;
    QTest::newRow("same code, name since corrected") << "RSSMRA80A01H501U" << "Rosi Mario" << "RSSMRA80A01H501U"
                                                     << "Rossi Mario" << true;
    QTest::newRow("code in small letters, blanks") << " rssmra80a01h501u" << "" << "RSSMRA80A01H501U " << "" << true;
    QTest::newRow("another code, same name") << "VRDNNA85M41D612X" << "Rossi Mario" << "RSSMRA80A01H501U"
                                             << "Rossi Mario" << false;
    QTest::newRow("a code, the card has none") << "RSSMRA80A01H501U" << "Rossi Mario" << "" << "Rossi Mario" << false;
    // When the payment has no code, the names decide, ignoring case and extra blanks, even if the
    // card has gained a code since. Two empty names do not match.
    QTest::newRow("no code: the name") << "" << "rossi  mario" << "" << " Rossi Mario" << true;
    QTest::newRow("no code: the card has one since") << "" << "Rossi Mario" << "RSSMRA80A01H501U" << "Rossi Mario" << true;
    QTest::newRow("no code: another name") << "" << "Rossi Mario" << "" << "Rossi Maria" << false;
    QTest::newRow("no code, no name") << "" << "" << "" << "" << false;
}

void TestFees::whosePaymentItIs()
{
    QFETCH(QString, paymentCode);
    QFETCH(QString, paymentName);
    QFETCH(QString, cardCode);
    QFETCH(QString, cardName);
    QFETCH(bool, same);
    QCOMPARE(CardPayments::sameMember(paymentCode, paymentName, cardCode, cardName), same);
}

void TestFees::paymentsOfSomeoneNoLongerThere()
{
    // Card 2 was Rossi's number before an older archive was put back: his
    // payment under it is now nobody's, like one past the archive's end. The
    // year's figures, who owes and the member's window count neither; the
    // list of payments without a member shows both, and one given to the
    // right card counts for it from then on.
    TestFolder folder;
    // Cards 1 (Rossi) and 2 (Verdi) have fiscal codes; card 3 (Neri) has none.
    TSchedaAnagrafica rossi = card(QStringLiteral("Rossi Mario"), QStringLiteral("01/01/2020"));
    rossi.CodFisc = QStringLiteral("RSSMRA80A01H501U");
    TSchedaAnagrafica verdi = card(QStringLiteral("Verdi Anna"), QStringLiteral("01/01/2020"));
    verdi.CodFisc = QStringLiteral("VRDNNA85M41D612X");
    const TSchedaAnagrafica neri = card(QStringLiteral("Neri Luca"), QStringLiteral("01/01/2020"));
    for (const TSchedaAnagrafica &c : {rossi, verdi, neri})
        QVERIFY(MemberArchive().append(c));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 3, 1), 3000)));
    // Rossi's code under card 2, which is Verdi's: this payment belongs to no card.
    const auto stray = FeeLedger::record(paymentOf(2, 2026, QDate(2026, 3, 2), 2500));
    // No code and the name in capitals: matched to card 3 by name.
    Payment byName = paymentOf(3, 2026, QDate(2026, 3, 3), 2000, Method::Transfer);
    byName.fiscalCode.clear();
    byName.name = QStringLiteral("NERI LUCA");
    QVERIFY(FeeLedger::record(byName));
    // There is no card 9.
    QVERIFY(FeeLedger::record(paymentOf(9, 2026, QDate(2026, 3, 4), 3000)));

    const auto year = CardPayments::of(2026);
    // Counted are cards 1 and 3, 3000 + 2000 = 5000. The payments on cards 2 and 9 are the two
    // unmatched ones.
    QCOMPARE(year->paid, QSet<qint64>({1, 3}));
    QCOMPARE(year->totals.cents, 5000);
    QCOMPARE(year->totals.payers, 2);
    QCOMPARE(year->unmatched, 2);
    const auto owing = Owing::of(2026, QDate(2026, 6, 15));
    // Only Verdi owes 2026. Card 2's payment is not hers, so she has no last year paid.
    QCOMPARE(owing->members.size(), 1);
    QCOMPARE(owing->members.first().name, QStringLiteral("Verdi Anna"));
    QVERIFY(!owing->members.first().lastYearPaid);
    qint64 others = 0;
    // Card 2 shows none of its payments and reports one as another person's.
    QVERIFY(CardPayments::ofCard(2, verdi, &others)->isEmpty());
    QCOMPARE(others, 1);
    const auto without = CardPayments::withoutMember();
    QCOMPARE(without->size(), 2);
    // Listed by card number: 2, then 9.
    QCOMPARE(without->at(0).member, 2);
    QCOMPARE(without->at(1).member, 9);

    // From the list of payments without a member: the first given to
    // Rossi's card (found by the search), his from now on; the other
    // cancelled with its reason. Neither is listed any more.
    TfrmVersamentiSenzaSocio window;
    window.show();
    // Column 1 shows the name written on the payment.
    QCOMPARE(window.grid()->rowCount(), 2);
    QCOMPARE(window.grid()->item(0, 1)->text(), QStringLiteral("Rossi Mario"));
    window.grid()->selectRow(0);
    // The first call gets No: nothing moves, and the question had No as its default.
    m_messages->answerNext(false);
    window.assignTo(0, rossi);
    QCOMPARE(window.grid()->rowCount(), 2);
    QVERIFY(m_messages->shown().last().noByDefault);
    // With no No queued, the second call assigns the payment and its row leaves the list.
    window.assignTo(0, rossi);
    QCOMPARE(window.grid()->rowCount(), 1);
    QCOMPARE(CardPayments::ofCard(1, rossi)->size(), 2);
    // The note names card 1, today's date from the clock and the card it came from.
    QVERIFY(FeeLedger::payment(stray->id)->note.startsWith(QStringLiteral("Assegnato alla scheda 1 il 15/06/2026 (era "
                                                                          "della scheda 2, Rossi Mario)")));
    // Rossi's 2500 now counts too: 5000 + 2500 = 7500.
    QCOMPARE(CardPayments::of(2026)->totals.cents, 7500);
    window.grid()->selectRow(0);
    m_messages->typeNext(QStringLiteral("socio mai esistito"));
    // The cancel takes the queued typed text as its reason.
    window.cmdAnnullaClick();
    QCOMPARE(window.grid()->rowCount(), 0);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTotale"))->text(),
             QStringLiteral("Nessun versamento senza socio: ogni versamento è di un socio dell'archivio."));
    QCOMPARE(FeeLedger::ofMember(9)->first().reason, QStringLiteral("socio mai esistito"));
    // Unchanged, because card 9's payment was never counted.
    QCOMPARE(CardPayments::of(2026)->totals.cents, 7500);
}

void TestFees::associationAndYearlyFees()
{
    TestFolder folder;
    // No fee is set for 2026 yet, so there is no value rather than zero.
    QCOMPARE(FeeLedger::yearlyFee(2026), std::optional<qint64>());
    const FeeLedger::Association a{QStringLiteral("Circolo \"Il Ponte\""), QStringLiteral("Via Roma 1, Perugia"),
                                   QStringLiteral("94012345678")};
    QVERIFY(FeeLedger::setAssociation(a));
    QVERIFY(FeeLedger::setYearlyFee(2026, 3000));
    // A second call for the same year replaces the amount.
    QVERIFY(FeeLedger::setYearlyFee(2026, 3500)); // changed
    QVERIFY(FeeLedger::setYearlyFee(2025, 2500));
    const auto read = FeeLedger::association();
    QVERIFY(read);
    QCOMPARE(read->name, a.name);
    QCOMPARE(read->address, a.address);
    QCOMPARE(read->fiscalCode, a.fiscalCode);
    QCOMPARE(FeeLedger::yearlyFee(2026), std::optional<qint64>(3500));
    // Every year with a fee, 2025 and 2026, at its latest amount.
    QCOMPARE(FeeLedger::yearlyFees(), (std::optional<QMap<int, qint64>>(QMap<int, qint64>{{2025, 2500}, {2026, 3500}})));
}

void TestFees::anOlderLedgerIsBroughtUpToDate()
{
    // A ledger of the first version, with a payment: it gains the index of
    // the second and keeps what it holds.
    TestFolder folder;
    {
        // A connection name of its own, separate from the one FeeLedger uses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vecchio"));
        db.setDatabaseName(folder.file(QStringLiteral("Quote.sqlite")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Builds by hand a ledger as the first version left it: its tables, an index on socio
        // alone, one payment from member 7 numbered 1/2025, and user_version 1.
        for (const char *sql :
             {"CREATE TABLE versamenti (id INTEGER PRIMARY KEY AUTOINCREMENT, socio INTEGER NOT NULL, codice_fiscale "
              "TEXT NOT NULL, nome TEXT NOT NULL, anno INTEGER NOT NULL, data TEXT NOT NULL, centesimi INTEGER NOT NULL, "
              "modalita INTEGER NOT NULL, nota TEXT NOT NULL, ricevuta_anno INTEGER NOT NULL, ricevuta_numero INTEGER "
              "NOT NULL, annullata INTEGER NOT NULL DEFAULT 0, motivo TEXT NOT NULL DEFAULT '', UNIQUE (ricevuta_anno, "
              "ricevuta_numero))",
              "CREATE INDEX versamenti_socio ON versamenti (socio)",
              "CREATE TABLE associazione (chiave TEXT PRIMARY KEY, valore TEXT NOT NULL)",
              "CREATE TABLE quote_annue (anno INTEGER PRIMARY KEY, centesimi INTEGER NOT NULL)",
              "INSERT INTO versamenti (socio, codice_fiscale, nome, anno, data, centesimi, modalita, nota, "
              "ricevuta_anno, ricevuta_numero) VALUES (7, '', 'Bianchi Anna', 2025, '2025-03-01', 3000, 0, '', 2025, 1)",
              "PRAGMA user_version = 1"})
            QVERIFY2(q.exec(QString::fromLatin1(sql)), sql);
        db.close();
    }
    // Removed only after the inner scope has destroyed db, because removeDatabase warns while a
    // QSqlDatabase for the connection still exists.
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    // The old payment is read back through FeeLedger, so the upgrade kept it.
    QCOMPARE(FeeLedger::lastYearPaid({7})->value(7).first().year, 2025);
    const auto next = FeeLedger::record(paymentOf(7, 2026, QDate(2026, 1, 2), 3000));
    // A new year, so numbering starts at 1 whatever 2025 holds.
    QCOMPARE(next->receipt(), QStringLiteral("1/2026"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nuovo"));
        db.setDatabaseName(folder.file(QStringLiteral("Quote.sqlite")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        // user_version went from 1 to 3.
        QCOMPARE(q.value(0).toInt(), 3);
        QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'versamenti_socio%'")));
        QStringList indexes;
        while (q.next())
            indexes << q.value(0).toString();
        // The single-column index is gone, and versamenti_socio_anno is the only index with that
        // prefix.
        QCOMPARE(indexes, QStringList{QStringLiteral("versamenti_socio_anno")});
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nuovo"));
}

void TestFees::twoCopiesNeverShareANumber()
{
    // Two writers at the same moment, each with its own connection, as two
    // copies of the program on one folder: every number once, none missing.
    TestFolder folder;
    QVERIFY(FeeLedger::setYearlyFee(2026, 3000)); // the file made before they start
    QList<int> numbers[2];
    // Two threads, 25 payments each, for members 0–24 and 100–124, all for the 2026 fee and paid
    // on 1 May.
    std::thread writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w] = std::thread([w, &numbers] {
            // Only numbers from records that succeeded are kept, so a failed record shows up as a
            // missing number.
            for (int i = 0; i < 25; ++i)
                if (const auto p = FeeLedger::record(paymentOf(w * 100 + i, 2026, QDate(2026, 5, 1), 3000)))
                    numbers[w] << p->receiptNumber;
        });
    for (std::thread &t : writers)
        t.join();
    QList<int> all = numbers[0] + numbers[1];
    std::sort(all.begin(), all.end());
    QList<int> expected;
    for (int n = 1; n <= 50; ++n)
        expected << n;
    // Sorted together they must be exactly 1 to 50: no number twice and none skipped.
    QCOMPARE(all, expected);
}

void TestFees::aLedgerThatCannotBeUsed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readOnly");
    // Plain text repeated 200 times: not a database.
    QTest::newRow("damaged") << QByteArray("questo non è un database, solo testo\n").repeated(200) << false;
    // Content is empty here, because the read-only ledger is made by a real record inside the
    // test.
    QTest::newRow("read-only") << QByteArray() << true;
}

void TestFees::aLedgerThatCannotBeUsed()
{
    // Nothing recorded, nothing changed, every call says so.
    QFETCH(QByteArray, content);
    QFETCH(bool, readOnly);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Quote.sqlite"));
    // A real ledger with one payment, made owner-read-only below.
    if (readOnly)
        QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 1, 10), 3000)));
    else
        folder.write(QStringLiteral("Quote.sqlite"), content);
    const QByteArray before = folder.read(QStringLiteral("Quote.sqlite"));
    if (readOnly)
        QFile::setPermissions(path, QFileDevice::ReadOwner);
    {
        HonourFilePermissions permissions;
        QVERIFY(!FeeLedger::record(paymentOf(2, 2026, QDate(2026, 1, 11), 3000)));
        QVERIFY(!FeeLedger::setYearlyFee(2026, 3000));
        QCOMPARE(FeeLedger::ofMember(1).has_value(), readOnly); // a read-only ledger still reads
    }
    // Write permission comes back before the bytes are compared.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Byte-for-byte the same, so nothing was written to the file.
    QCOMPARE(folder.read(QStringLiteral("Quote.sqlite")), before);
}

void TestFees::dailyCopyAndRestore()
{
    // The day's first write copies the ledger as it stood, through SQLite;
    // the copy is listed and put back like any other.
    TestFolder folder;
    // The first write on the 14th copies the file as it was before that write: a new ledger with
    // empty tables.
    Clock::setForTesting(QDateTime(QDate(2026, 6, 14), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 6, 14), 3000)));
    Clock::setForTesting(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(2, 2026, QDate(2026, 6, 15), 3000)));
    QVERIFY(FeeLedger::record(paymentOf(3, 2026, QDate(2026, 6, 15), 3000))); // no second copy
    // Waits for the copies to finish before listing them.
    Backups::waitForCopies();
    // The 14th's copy is the new file's empty tables.
    QCOMPARE(QDir(folder.file(QStringLiteral("Backup"))).entryList({QStringLiteral("Quote*")}, QDir::Files),
             (QStringList{QStringLiteral("Quote_2026-06-14.sqlite"), QStringLiteral("Quote_2026-06-15.sqlite")}));
    Backups::Copy copy;
    // Picks the 15th's copy of the ledger, which holds only payment 1, made on the 14th.
    for (const Backups::Copy &c : Backups::list())
        if (c.fileName == QStringLiteral("Quote.sqlite") && c.date == QDate(2026, 6, 15))
            copy = c;
    QCOMPARE(copy.date, QDate(2026, 6, 15));
    QCOMPARE(Backups::restore(copy), Backups::Restored::Yes);
    // After the restore, members 2 and 3, who paid on the 15th, are gone.
    QCOMPARE(paidFor(2026), QSet<qint64>({1}));
    // A copy that is not a whole database is refused and changes nothing.
    folder.write(QStringLiteral("Backup/Quote_2026-06-13.sqlite"), QByteArray("SQLite format 3").append('\0').append(4000, 'x'));
    Backups::Copy damaged = copy;
    damaged.path = folder.file(QStringLiteral("Backup/Quote_2026-06-13.sqlite"));
    damaged.date = QDate(2026, 6, 13);
    // The file written above starts with SQLite's 16-byte header string, then filler, so it is not
    // a whole database. Restore refuses it as Damaged, and the ledger still holds only payment 1.
    QCOMPARE(Backups::restore(damaged), Backups::Restored::Damaged);
    QCOMPARE(paidFor(2026), QSet<qint64>({1}));
}

void TestFees::aLedgerPutBackNeverHandsANumberOutTwice()
{
    // 1/2026 on the 14th; the 15th's copy is taken before 2/2026 and
    // 3/2026. Put back from the backups window, twice, the ledger goes on
    // from 4/2026 and then 5/2026: no number handed out is given again.
    TestFolder folder;
    Clock::setForTesting(QDateTime(QDate(2026, 6, 14), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 6, 14), 3000)));
    Clock::setForTesting(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(2, 2026, QDate(2026, 6, 15), 3000)));
    // The 15th's copy is taken at the first write that day, before 2/2026, so it holds 1/2026
    // only.
    QCOMPARE(FeeLedger::record(paymentOf(3, 2026, QDate(2026, 6, 15), 3000))->receipt(), QStringLiteral("3/2026"));
    Backups::waitForCopies();
    // Opens the backups window, selects the Quote.sqlite row dated 15/06/2026 whose date text does
    // not contain "momento", clicks cmdRipristina and checks that the last message confirms the
    // restore.
    const auto restoreTheFifteenth = [&] {
        TfrmCopieSicurezza window;
        window.show();
        QTreeWidget *list = window.list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QLatin1String("Quote.sqlite")
                && list->topLevelItem(i)->text(1).startsWith(QLatin1String("15/06/2026"))
                && !list->topLevelItem(i)->text(1).contains(QLatin1String("momento")))
                list->setCurrentItem(list->topLevelItem(i));
        QVERIFY(list->currentItem());
        // Cleared so that shown().at(0) below is this restore's question.
        m_messages->clear();
        window.findChild<QPushButton *>(QStringLiteral("cmdRipristina"))->click();
        QVERIFY2(m_messages->texts().last().startsWith(QStringLiteral("Il file Quote.sqlite è stato ripristinato")),
                 qPrintable(m_messages->texts().join(u'|')));
    };
    restoreTheFifteenth();
    // The question said what each file holds.
    QVERIFY2(m_messages->shown().at(0).text.contains(
                 QStringLiteral("La copia contiene 1 versamento, ultima ricevuta del 2026 n. 1/2026; il file attuale: 3 "
                                "versamenti, ultima ricevuta del 2026 n. 3/2026. Una copia del giorno è il file com'era "
                                "prima della prima modifica di quel giorno")),
             qPrintable(m_messages->shown().at(0).text));
    // Back to the copy: only member 1 has paid.
    QCOMPARE(paidFor(2026), QSet<qint64>({1}));
    // Numbers 2 and 3 were handed out before the restore, so the next is 4, not 2.
    QCOMPARE(FeeLedger::record(paymentOf(4, 2026, QDate(2026, 6, 15), 3000))->receipt(), QStringLiteral("4/2026"));
    restoreTheFifteenth();
    // Restored again, the copy still ends at 1/2026, but 4 has been handed out since, so the next
    // is 5.
    QCOMPARE(FeeLedger::record(paymentOf(5, 2026, QDate(2026, 6, 15), 3000))->receipt(), QStringLiteral("5/2026"));
    // Another year starts from 1 as ever.
    QCOMPARE(FeeLedger::record(paymentOf(5, 2027, QDate(2027, 1, 2), 3000))->receipt(), QStringLiteral("1/2027"));
}

void TestFees::aKilledWritesJournalNeverReachesALedgerPutBack()
{
    // Another copy killed in the middle of a long write leaves SQLite's
    // journal beside the ledger; the 15th's copy is then put back. The
    // journal goes back into the file it belongs to (kept in Backup), never
    // into the copy: both are whole, and the copy holds what it held.
    TestFolder folder;
    Clock::setForTesting(QDateTime(QDate(2026, 6, 14), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 6, 14), 3000)));
    Clock::setForTesting(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    QVERIFY(FeeLedger::record(paymentOf(2, 2026, QDate(2026, 6, 15), 3000)));
    Backups::waitForCopies();
    QProcess killed;
    // The child is given the ledger path and ends in a crash; it has up to 60 s.
    killed.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("killedledgerwrite"), folder.file(QStringLiteral("Quote.sqlite"))});
    QVERIFY(killed.waitForFinished(60000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    // SQLite's rollback journal for the ledger is left beside it.
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Quote.sqlite-journal"))));
    Backups::Copy copy;
    // A copy with no time is the day's copy.
    for (const Backups::Copy &c : Backups::list())
        if (c.fileName == QStringLiteral("Quote.sqlite") && c.date == QDate(2026, 6, 15) && !c.time.isValid())
            copy = c;
    // Restored with FeeLedger::prepareRestore passed in; afterwards no journal lies beside the
    // ledger.
    QCOMPARE(Backups::restore(copy, FeeLedger::prepareRestore), Backups::Restored::Yes);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Quote.sqlite-journal"))));
    // True when SQLite's integrity_check says ok and associazione has no row whose chiave starts
    // with k.
    const auto whole = [](const QString &path) {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("controllo"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok"
                    && q.exec(QStringLiteral("SELECT COUNT(*) FROM associazione WHERE chiave LIKE 'k%'")) && q.next()
                    && q.value(0).toInt() == 0;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("controllo"));
        return ok;
    };
    QVERIFY(whole(folder.file(QStringLiteral("Quote.sqlite"))));
    QCOMPARE(paidFor(2026), QSet<qint64>({1}));
    // The file replaced by the restore is kept in Backup under the 15th's date plus a suffix.
    // There must be exactly one, and it must be whole too.
    const QStringList replaced =
        QDir(folder.file(QStringLiteral("Backup"))).entryList({QStringLiteral("Quote_2026-06-15_*.sqlite")});
    QCOMPARE(replaced.size(), 1);
    QVERIFY(whole(folder.file(QStringLiteral("Backup/") + replaced.first())));
}

void TestFees::importedPaymentsTakeTheirReceiptLater()
{
    // An import's payments take no number; the treasurer's own receipts
    // start at 1, and one printed later for an imported payment takes the
    // next number then, once.
    TestFolder folder;
    // Import 7 records two payments that take no receipt number.
    QVERIFY(FeeLedger::recordImported({paymentOf(1, 2026, QDate(2026, 6, 1), 3000),
                                       paymentOf(2, 2026, QDate(2026, 6, 1), 2500)},
                                      7));
    QCOMPARE(FeeLedger::ofImport(7)->count, 2);
    QCOMPARE(FeeLedger::ofImport(7)->withReceipt, 0);
    // The first receipt given directly in 2026 is 1, because the import used no numbers.
    QCOMPARE(FeeLedger::record(paymentOf(3, 2026, QDate(2026, 6, 2), 3000))->receipt(), QStringLiteral("1/2026"));
    const qint64 first = FeeLedger::ofMember(1)->first().id;
    // A receipt given later takes the next number, 2. A second call for the same payment fails and
    // the number stays.
    QCOMPARE(FeeLedger::giveReceipt(first)->receipt(), QStringLiteral("2/2026"));
    QVERIFY(!FeeLedger::giveReceipt(first));
    QCOMPARE(FeeLedger::ofMember(1)->first().receipt(), QStringLiteral("2/2026"));
    QCOMPARE(FeeLedger::ofImport(7)->withReceipt, 1);
    // Imported payments count as paid even without a receipt.
    QCOMPARE(paidFor(2026), QSet<qint64>({1, 2, 3}));
    // A cancelled payment takes no number.
    QVERIFY(FeeLedger::recordImported({paymentOf(5, 2026, QDate(2026, 6, 1), 1000)}, 8));
    const qint64 doubled = FeeLedger::ofMember(5)->first().id;
    QVERIFY(FeeLedger::cancel(doubled, QStringLiteral("doppio")));
    // A cancelled imported payment gets no receipt and uses no number, so the next record is
    // 3/2026.
    QVERIFY(!FeeLedger::giveReceipt(doubled));
    QCOMPARE(FeeLedger::record(paymentOf(4, 2026, QDate(2026, 6, 3), 3000))->receipt(), QStringLiteral("3/2026"));
    // From the member's fees window: asked first, then numbered and shown.
    TfrmQuote window;
    TSchedaAnagrafica rossi = card(QStringLiteral("Rossi Mario"), QStringLiteral("01/01/2020"));
    rossi.CodFisc = QStringLiteral("RSSMRA80A01H501U");
    // Card 2 holds member 2's imported payment of 2500, and Rossi's fiscal code matches it.
    window.setMember(2, rossi);
    window.show();
    QTableWidget *grid = window.grid();
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(0, c)->text();
    // Some cell of the imported row marks it as recorded by the import.
    QVERIFY2(cells.contains(QStringLiteral("registrato dall'importazione")), qPrintable(cells.join(u'|')));
    grid->selectRow(0);
    // No to the question before numbering: no receipt is given, and the last message says the
    // payment has none yet.
    m_messages->answerNext(false);
    window.findChild<QPushButton *>(QStringLiteral("cmdRicevuta"))->click();
    QVERIFY(!FeeLedger::ofMember(2)->first().hasReceipt());
    QVERIFY(m_messages->texts().last().startsWith(QStringLiteral("Il versamento di euro 25,00 del 01/06/2026 non ha "
                                                                 "ancora una ricevuta.")));
}

void TestFees::aCopyDamagedInsideIsNotRestored()
{
    // A page in the middle overwritten, the first one (with the list of the
    // tables) whole: only SQLite's full check finds the copy damaged.
    TestFolder folder;
    // 40 payments with 500-character notes grow the file past 8 pages of 4096 bytes, SQLite's
    // default page size.
    for (int i = 0; i < 40; ++i) {
        Payment p = paymentOf(i + 1, 2026, QDate(2026, 6, 15), 3000);
        p.note = QString(500, u'n');
        QVERIFY(FeeLedger::record(p));
    }
    Backups::waitForCopies();
    const QByteArray ledger = folder.read(QStringLiteral("Quote.sqlite"));
    const int page = 4096;
    QVERIFY(ledger.size() >= 8 * page);
    QByteArray copy = ledger;
    // Half the size, rounded down to a page boundary by integer division. A 40,960-byte file, for
    // example, gives offset 20,480, the start of page 5 counting from 0, so page 0 stays whole.
    copy.replace(int(ledger.size() / 2 / page * page), page, QByteArray(page, 'x'));
    folder.write(QStringLiteral("Backup/Quote_2026-06-13.sqlite"), copy);
    Backups::Copy damaged;
    damaged.fileName = QStringLiteral("Quote.sqlite");
    damaged.path = folder.file(QStringLiteral("Backup/Quote_2026-06-13.sqlite"));
    damaged.date = QDate(2026, 6, 13);
    // Refused, and the ledger is left byte-for-byte as it was read.
    QCOMPARE(Backups::restore(damaged), Backups::Restored::Damaged);
    QCOMPARE(folder.read(QStringLiteral("Quote.sqlite")), ledger);
}

void TestFees::receiptOnHalfASheet()
{
    TestFolder folder;
    // Last year's fee paid this year: numbered in this year, for the last.
    Payment p = paymentOf(12, 2025, QDate(2026, 3, 5), 3000, Method::Transfer);
    // The receipt year and number are set by hand; this test writes no ledger.
    p.receiptYear = 2026;
    p.receiptNumber = 12;
    const FeeLedger::Association a{QStringLiteral("Circolo Il Ponte"), QStringLiteral("Via Roma 1, Perugia"),
                                   QStringLiteral("94012345678")};
    const QString pdf = folder.file(QStringLiteral("ricevuta.pdf"));
    // Receipt::make pairs the payment with the association details for the printed receipt.
    QVERIFY(Report::writePdf(pdf, *Receipt::make(p, a)));
    const QList<PdfWord> words = pdfWords(pdf);
    QStringList text;
    for (const PdfWord &w : words) {
        text << w.text;
        // 148.5 mm is half of 297 mm, the height of an A4 sheet; kPointsPerMm converts it to PDF
        // points.
        QVERIFY2(w.box.bottom() < 148.5 * kPointsPerMm, qPrintable(w.text)); // the upper half of the sheet
    }
    const QString all = text.join(u' ');
    // Each phrase must appear in the words joined by spaces: receipt number and year, association
    // details, payer, amount in figures and words, fee year 2025, payment method and signature.
    for (const char *expected : {"Ricevuta quota associativa n. 12/2026", "Circolo Il Ponte", "Via Roma 1, Perugia",
                                 "Codice fiscale: 94012345678", "Data: 05/03/2026", "Rossi Mario, codice fiscale "
                                 "RSSMRA80A01H501U", "euro 30,00 (trenta/00 euro)", "per l'anno 2025",
                                 "Modalità di pagamento: Bonifico", "Il Tesoriere"})
        QVERIFY2(all.contains(QString::fromUtf8(expected)), expected);
    // Not cancelled, so there is no ANNULLATA mark.
    QVERIFY(!all.contains(QStringLiteral("ANNULLATA")));
    // Once cancelled, the same receipt prints the mark followed by the reason.
    p.cancelled = true;
    p.reason = QStringLiteral("socio sbagliato");
    QVERIFY(Report::writePdf(pdf, *Receipt::make(p, a)));
    QStringList again;
    for (const PdfWord &w : pdfWords(pdf))
        again << w.text;
    QVERIFY(again.join(u' ').contains(QStringLiteral("ANNULLATA: socio sbagliato")));
}

void TestFees::recordingFromTheWindow_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("message"); // the last one shown
    QTest::addColumn<int>("recorded");
    const QList<bool> none;
    // Dates are checked against 15/06/2026 from init, and the card's admission is 10/01/2020.
    QTest::newRow("the year's fee") << "2026" << "15/06/2026" << "30" << none
                                    << "Il versamento di euro 30,00 per il 2026 è stato registrato con la ricevuta n. "
                                       "1/2026."
                                    << 1;
    // d.m.yyyy is accepted, and "€ 25,50" is 2550 cents.
    QTest::newRow("euro sign and cents") << "2026" << "1.6.2026" << "€ 25,50" << none
                                         << "Il versamento di euro 25,50 per il 2026 è stato registrato con la "
                                            "ricevuta n. 1/2026."
                                         << 1;
    QTest::newRow("letters") << "2026" << "15/06/2026" << "trenta" << none
                             << Amounts::problemText(Amounts::Problem::NotAnAmount) << 0;
    QTest::newRow("negative") << "2026" << "15/06/2026" << "-30" << none
                              << Amounts::problemText(Amounts::Problem::Negative) << 0;
    QTest::newRow("zero, not confirmed") << "2026" << "15/06/2026" << "0" << QList<bool>{false}
                                         << Amounts::problemText(Amounts::Problem::Zero) << 0;
    QTest::newRow("no such date") << "2026" << "31/02/2026" << "30" << none
                                  << "Attenzione: la data del versamento non è valida. Scriverla nella forma "
                                     "gg/mm/aaaa, per esempio 15/06/2026."
                                  << 0;
    // A fee year before the admission year brings a question, and the No leaves nothing recorded.
    QTest::newRow("before the admission, declined") << "2019" << "15/06/2026" << "30" << QList<bool>{false}
                                                    << "Il socio è stato ammesso nel 2020: il 2019 è precedente. Si "
                                                       "vuole registrare ugualmente il versamento per il 2019?"
                                                    << 0;
    // No to any question: none is asked for the year of the admission.
    QTest::newRow("the admission year") << "2020" << "15/06/2026" << "30" << QList<bool>{false}
                                        << "Il versamento di euro 30,00 per il 2020 è stato registrato con la "
                                           "ricevuta n. 1/2026."
                                        << 1;
    QTest::newRow("next year, declined") << "2027" << "15/06/2026" << "30" << QList<bool>{false}
                                         << "L'anno 2027 è successivo all'anno in corso. Si vuole registrare "
                                            "ugualmente il versamento per il 2027?"
                                         << 0;
    // The receipt is numbered in the year paid, 2026, even for the 2027 fee.
    QTest::newRow("next year, confirmed") << "2027" << "15/06/2026" << "30" << QList<bool>{true}
                                          << "Il versamento di euro 30,00 per il 2027 è stato registrato con la "
                                             "ricevuta n. 1/2026."
                                          << 1;
    // A payment date after today is refused outright, with no question.
    QTest::newRow("paid after today") << "2026" << "16/06/2026" << "30" << none
                                      << "Attenzione: la data del versamento è successiva a oggi. Indicare il giorno "
                                         "in cui la quota è stata versata."
                                      << 0;
    // The year is the admission year, but the date is the day before the admission: asked, and
    // declined.
    QTest::newRow("paid before the admission, declined")
        << "2020" << "09/01/2020" << "30" << QList<bool>{false}
        << "La data del versamento, 09/01/2020, è precedente all'ammissione del socio, 10/01/2020. Si vuole "
           "registrare ugualmente il versamento?"
        << 0;
}

void TestFees::recordingFromTheWindow()
{
    QFETCH(QString, year);
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, message);
    QFETCH(int, recorded);
    TestFolder folder;
    TSchedaAnagrafica member = card(QStringLiteral("Rossi Mario"), QStringLiteral("10/01/2020"));
    member.CodFisc = QStringLiteral("RSSMRA80A01H501U");
    QVERIFY(MemberArchive().append(member));
    TfrmQuote window;
    window.setMember(1, member);
    // The title starts with a blank.
    QCOMPARE(window.windowTitle(), QStringLiteral(" Quote associative"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblSocio"))->text(), QStringLiteral("Rossi Mario - scheda n. 1"));
    // The date field starts at today's date by the clock.
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2026"));
    window.findChild<QComboBox *>(QStringLiteral("cmbAnno"))->setCurrentText(year);
    window.findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(date);
    window.findChild<QLineEdit *>(QStringLiteral("txtImporto"))->setText(amount);
    // Each queued answer goes to the next question, in order.
    for (bool a : answers)
        m_messages->answerNext(a);
    window.cmdRegistraClick();
    // Only the last message is compared; questions before it are checked only for their default
    // below.
    QCOMPARE(m_messages->texts().last(), message);
    // A question that would record anyway has No as its default.
    for (const auto &shown : m_messages->shown())
        if (shown.kind == Messages::Kind::Question)
            QVERIFY2(shown.noByDefault, qPrintable(shown.text));
    // Grid rows and ledger payments agree, at 0 or 1.
    QCOMPARE(window.grid()->rowCount(), recorded);
    QCOMPARE(FeeLedger::ofMember(1)->size(), recorded);
    // Column 4 holds the receipt number.
    if (recorded)
        QCOMPARE(window.grid()->item(0, 4)->text(), QStringLiteral("1/2026"));
}

void TestFees::cancellingAReceipt()
{
    TestFolder folder;
    TSchedaAnagrafica member = card(QStringLiteral("Rossi Mario"), QStringLiteral("10/01/2020"));
    member.CodFisc = QStringLiteral("RSSMRA80A01H501U");
    QVERIFY(MemberArchive().append(member));
    QVERIFY(FeeLedger::record(paymentOf(1, 2026, QDate(2026, 2, 1), 3000)));
    TfrmQuote window;
    window.setMember(1, member);
    // Nothing chosen: nothing cancelled.
    window.cmdAnnullaRicevutaClick();
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Attenzione: scegliere prima un versamento nell'elenco."));
    window.grid()->selectRow(0);
    // No at the question, then an empty reason: still valid.
    m_messages->answerNext(false);
    window.cmdAnnullaRicevutaClick();
    QVERIFY(m_messages->shown().last().noByDefault);
    // A reason made only of blanks cancels nothing.
    m_messages->typeNext(QStringLiteral("  "));
    window.cmdAnnullaRicevutaClick();
    QVERIFY(!FeeLedger::ofMember(1)->first().cancelled);
    m_messages->typeNext(QStringLiteral("importo sbagliato"));
    // A real reason cancels: the row shows the mark after the number, and column 5 shows the
    // reason.
    window.cmdAnnullaRicevutaClick();
    QVERIFY(FeeLedger::ofMember(1)->first().cancelled);
    QCOMPARE(window.grid()->item(0, 4)->text(), QStringLiteral("1/2026 ANNULLATA"));
    QCOMPARE(window.grid()->item(0, 5)->text(), QStringLiteral("importo sbagliato"));
    // Its receipt still shows, with the reason.
    bool previewed = false;
    // The handler gets each modal dialog; previewed is set when that dialog is a Report::Preview.
    Modal::setHandlerForTesting([&](QDialog *dialog) { previewed = qobject_cast<Report::Preview *>(dialog); });
    window.grid()->selectRow(0);
    window.cmdRicevutaClick();
    Modal::setHandlerForTesting({});
    QVERIFY(previewed);
}

void TestFees::anotherPersonsPaymentsAreNotShown()
{
    // Card 1 was once someone else's: the payments under another fiscal code
    // are left out; those without one, and the code written in lower case,
    // are the member's.
    TestFolder folder;
    TSchedaAnagrafica member = card(QStringLiteral("Rossi Mario"), QStringLiteral("10/01/2020"));
    // The card's code in lower case still matches the 2025 payment's upper-case code.
    member.CodFisc = QStringLiteral("rssmra80a01h501u");
    QVERIFY(MemberArchive().append(member));
    QVERIFY(FeeLedger::record(paymentOf(1, 2025, QDate(2025, 2, 1), 3000)));
    // No code on this payment, so it counts as the member's.
    Payment before = paymentOf(1, 2024, QDate(2024, 2, 1), 3000);
    before.fiscalCode.clear();
    QVERIFY(FeeLedger::record(before));
    // Another person's code under card 1: hidden from this member.
    Payment other = paymentOf(1, 2026, QDate(2026, 2, 1), 3000);
    other.fiscalCode = QStringLiteral("BNCNNA85M41G478X");
    other.name = QStringLiteral("Bianchi Anna");
    QVERIFY(FeeLedger::record(other));
    TfrmQuote window;
    window.setMember(1, member);
    QCOMPARE(window.grid()->rowCount(), 2);
    // Rows go by fee year, so 2024, recorded second, comes first.
    QCOMPARE(window.grid()->item(0, 0)->text(), QStringLiteral("2024"));
    QCOMPARE(window.grid()->item(1, 0)->text(), QStringLiteral("2025"));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("panInfo"))->text().contains(QStringLiteral("un'altra persona")));
    // Her 2026 payment is not his: recording his asks nothing.
    window.findChild<QComboBox *>(QStringLiteral("cmbAnno"))->setCurrentText(QStringLiteral("2026"));
    window.findChild<QLineEdit *>(QStringLiteral("txtImporto"))->setText(QStringLiteral("30"));
    m_messages->answerNext(false);
    window.cmdRegistraClick();
    // No question about an existing 2026 payment, so the queued No is never used. The receipt is
    // 2/2026 because Bianchi's hidden payment already took 1/2026.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Il versamento di euro 30,00 per il 2026 è stato "
                                                             "registrato con la ricevuta n. 2/2026.")});
    QCOMPARE(window.grid()->rowCount(), 3);
}

void TestFees::whoStillOwes()
{
    // On 15/06/2026: Bianchi paid 2026, Rossi paid only 2025, Verdi never;
    // Neri left in 2025, Gialli joins in September.
    TestFolder folder;
    MemberArchive archive;
    QVERIFY(archive.append(card(QStringLiteral("Rossi Mario"), QStringLiteral("01/01/2020"), QString(),
                                QStringLiteral("rossi@esempio.it"))));
    QVERIFY(archive.append(card(QStringLiteral("Bianchi Anna"), QStringLiteral("01/01/2021"), QString(),
                                QStringLiteral("anna@esempio.it"))));
    TSchedaAnagrafica verdi = card(QStringLiteral("Verdi Luca"), QStringLiteral("01/03/2024"), QString(),
                                   QStringLiteral("luca@esempio.it"));
    verdi.Cel = QStringLiteral("333 7654321; 075 123456"); // two numbers
    QVERIFY(archive.append(verdi));
    QVERIFY(archive.append(card(QStringLiteral("Neri Paola"), QStringLiteral("01/01/2019"), QStringLiteral("30/06/2025"))));
    QVERIFY(archive.append(card(QStringLiteral("Gialli Ugo"), QStringLiteral("01/09/2026"))));
    // Recorded with each card's name, which have no fiscal code.
    const auto of = [](qint64 member, const char *name, int year, const QDate &paid) {
        Payment p = paymentOf(member, year, paid, 3000);
        p.fiscalCode.clear();
        p.name = QString::fromUtf8(name);
        return p;
    };
    QVERIFY(FeeLedger::record(of(1, "Rossi Mario", 2025, QDate(2025, 2, 1))));
    QVERIFY(FeeLedger::record(of(2, "Bianchi Anna", 2026, QDate(2026, 2, 1))));
    const auto cancelled = FeeLedger::record(of(3, "Verdi Luca", 2026, QDate(2026, 2, 2)));
    // Verdi's only payment is cancelled, so she has never paid.
    QVERIFY(FeeLedger::cancel(cancelled->id, QStringLiteral("sbagliato")));

    TfrmQuoteMancanti window;
    window.setYear(2026);
    // Active in 2026 are Rossi, Bianchi and Verdi: Neri left in 2025, and Gialli's admission is
    // after today. Bianchi paid, so 2 of 3 owe.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTotale"))->text(),
             QStringLiteral("Mancano 2 quote su 3 soci attivi"));
    QCOMPARE(window.grid()->rowCount(), 2);
    QCOMPARE(window.windowTitle(), QStringLiteral(" Soci che non hanno versato la quota"));
    QCOMPARE(window.grid()->item(0, 0)->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(window.grid()->item(0, 1)->text(), QStringLiteral("333 1234567"));
    QCOMPARE(window.grid()->item(0, 2)->text(), QStringLiteral("rossi@esempio.it"));
    // The last year paid is Rossi's 2025; for Verdi it shows "mai".
    QCOMPARE(window.grid()->item(0, 3)->text(), QStringLiteral("2025"));
    QCOMPARE(window.grid()->item(1, 0)->text(), QStringLiteral("Verdi Luca"));
    QCOMPARE(window.grid()->item(1, 3)->text(), QStringLiteral("mai"));
    window.cmdCopiaEmailClick();
    // The e-mails of those who owe, joined by ';'.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("rossi@esempio.it;luca@esempio.it"));
    // The CSV: a cell holding the separator is quoted; "never" is left empty.
    {
        FileDialogs::Script dialogs;
        // The save dialog is scripted to answer with this path.
        dialogs.answerNext(folder.file(QStringLiteral("mancanti.csv")));
        window.cmdEsportaCsvClick();
    }
    // Semicolon separators and CRLF line ends. Verdi's phone cell contains ';' and is quoted, and
    // her last-year cell is empty.
    QCOMPARE(folder.read(QStringLiteral("mancanti.csv")),
             QByteArray("Cognome e nome;Tel. cellulare;E-mail;Ultimo anno versato\r\n"
                        "Rossi Mario;333 1234567;rossi@esempio.it;2025\r\n"
                        "Verdi Luca;\"333 7654321; 075 123456\";luca@esempio.it;\r\n"));
    // 2025 as at its end: Neri had left; Verdi and Bianchi owe it.
    window.setYear(2025);
    // For 2025, Neri left on 30/06/2025, so she is not active at the year's end, and Gialli is not
    // yet admitted. Of Rossi, Bianchi and Verdi only Rossi paid 2025.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTotale"))->text(),
             QStringLiteral("Mancano 2 quote su 3 soci attivi"));
    QCOMPARE(window.grid()->item(0, 0)->text(), QStringLiteral("Bianchi Anna"));
}

void TestFees::owingSummary_data()
{
    QTest::addColumn<int>("owing");
    QTest::addColumn<qint64>("active");
    QTest::addColumn<QString>("summary");
    QTest::newRow("one of one") << 1 << qint64(1) << "Manca 1 quota su 1 socio attivo";
    // Singular for one and plural otherwise, with a point for thousands: 1234 becomes 1.234.
    QTest::newRow("thousands") << 1234 << qint64(2000) << "Mancano 1.234 quote su 2.000 soci attivi";
}

void TestFees::owingSummary()
{
    QFETCH(int, owing);
    QFETCH(qint64, active);
    QFETCH(QString, summary);
    // Only active and the number of members are set; the members themselves are
    // default-constructed.
    Owing::List list;
    list.active = active;
    list.members.resize(owing);
    QCOMPARE(Owing::summary(list), summary);
}

void TestFees::openedForTheMemberShown()
{
    // From the card on screen, first and last, and from the list of who owes
    // on that list's year.
    TestFolder folder;
    MemberArchive archive;
    QVERIFY(archive.append(card(QStringLiteral("Rossi Mario"), QStringLiteral("01/01/2020"))));
    QVERIFY(archive.append(card(QStringLiteral("Bianchi Anna"), QStringLiteral("01/01/2021"))));
    QStringList opened;
    // Every modal dialog comes to this handler. A fees window adds its member label and chosen
    // year. The owing list switches to 2024 and double-clicks its first row, which opens a fees
    // window in turn.
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        if (auto *fees = qobject_cast<TfrmQuote *>(dialog))
            opened << fees->findChild<QLabel *>(QStringLiteral("lblSocio"))->text() + u' '
                    + fees->findChild<QComboBox *>(QStringLiteral("cmbAnno"))->currentText();
        else if (auto *owing = qobject_cast<TfrmQuoteMancanti *>(dialog)) {
            owing->setYear(2024);
            emit owing->grid()->cellDoubleClicked(0, 0);
        }
    });
    TfrmCandidati cards;
    for (qint64 index : {0, 1}) {
        // Shows each card in turn and clicks cmdQuote, which opens the fees window for that card
        // in the current year, 2026.
        cards.showRecord(index, *archive.read(index));
        emit cards.findChild<PictureBox *>(QStringLiteral("cmdQuote"))->clicked();
    }
    // Opens the owing list for 2026. The handler moves it to 2024 before the double-click, so that
    // year reaches the fees window it opens.
    TfrmQuote::showOwing(nullptr, 2026);
    Modal::setHandlerForTesting({});
    QCOMPARE(opened, QStringList({QStringLiteral("Rossi Mario - scheda n. 1 2026"),
                                  QStringLiteral("Bianchi Anna - scheda n. 2 2026"),
                                  QStringLiteral("Bianchi Anna - scheda n. 2 2024")}));
}

// A full QApplication, needed for the windows and the clipboard.
QTEST_MAIN(TestFees)
#include "tst_fees.moc"
