/*
 * Reads a spreadsheet into members' cards, judges each row, and appends the chosen rows to the
 * member archive together with the fee payments they carry. load() finds the headings row and maps
 * each heading to a card field through setColumns(). It packs every later row's cells, as
 * Windows-1252 bytes, into the Arena, and member() builds a card from a row only when asked.
 * judge() indexes the archive, and judgeRows() marks each row's problems and its duplicates in the
 * archive or above it. importInto() writes the kept rows under the archive's lock, judging again
 * if the archive changed, records their payments and notes the import in ImportHistory; a
 * successful import leaves the object cleared.
 */
#include "import/spreadsheetimport.h"

#include "base/carddate.h"
#include "base/blanks.h"
#include "base/clock.h"
#include "base/fixedtext.h"
#include "base/formats.h"
#include "checks/codicefiscale.h"
#include "fees/amounts.h"
#include "fees/cardpayments.h"
#include "fees/feeledger.h"
#include "import/importfields.h"
#include "import/importhistory.h"
#include "members/memberarchive.h"

#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstring>

using S = TSchedaAnagrafica;
using namespace ImportFields;

namespace {

// Bytes kept of a cell: one more than the longest field holds, so that a
// longer text is known to be one.
constexpr int kKept = 251;
// Rows read before the headings are taken to be the first row's.
constexpr int kHeadingRows = 10;
// Bytes kept of a whole sheet; a file that holds more is refused.
constexpr quint64 kMaxKept = 384ULL << 20;

// Spreadsheet letters from a 0-based index, in base 26 with no zero digit. Column 0 gives n = 1,
// so "A", and column 25 gives "Z". Column 26 gives n = 27, so first 'A' from (27 - 1) % 26 = 0,
// then n = 26 / 26 = 1 adds another 'A', giving "AA".
QString columnLetters(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// A 64-bit key for a folded fiscal code or a name-and-birth text. The archive maps and the maps of
// rows above are keyed by it, so readArchive() and judgeRows() must build their texts the same way
// for keys to meet. The fixed seed gives both calls the same key for the same text.
quint64 digest(const QByteArray &bytes)
{
    return quint64(qHash(QByteArrayView(bytes), 0x51A7E5EEDULL));
}

QString fieldLabel(int field)
{
    return label(field);
}

// Surname and first name with one space between. When either is empty the other stands alone, so
// ("Rossi", "") gives "Rossi" with no trailing space.
QString joined(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + u' ' + second;
}

// Why a row is no member: a title above the list, a total or subtotal, a
// footer. A row with a valid fiscal code is a member whatever its name says.
enum NotMemberReason : quint8 { IsMember, NoName, Total, Title, Digits };

// The checks run in order and the first that holds decides: a valid fiscal code makes a member at
// once, then a blank name, then the first word against the total and title words, then any digit
// in the name. For "  1) Elenco soci" the blanks, digit and bracket are skipped while no letter
// has been met. The first word is therefore "elenco", and the row is a Title even though it has a
// digit.
quint8 notMemberReason(const S &m)
{
    if (validCode(m.CodFisc))
        return IsMember;
    if (Blanks::isBlank(m.Candidato))
        return NoName;
    static const QStringList totals = {"totale", "totali", "subtotale", "subtotali", "tot", "somma", "complessivo",
                                       "complessivi", "totalesoci"};
    static const QStringList titles = {"elenco", "lista", "soci", "iscritti", "pagina", "pag", "stampato", "stampa",
                                       "riepilogo", "aggiornato", "aggiornamento", "generato", "fonte", "anno",
                                       "associazione", "note", "nota", "legenda"};
    // The first word, in small letters; the words looked for are plain ASCII.
    QString first;
    // The word is the letters before the first non-letter that follows a letter. For "Tot. 12" the
    // dot ends it at "tot", which makes the row a Total.
    for (QChar c : m.Candidato) {
        if (c.isLetter())
            first += c.toLower();
        else if (!first.isEmpty())
            break;
    }
    if (totals.contains(first))
        return Total;
    if (titles.contains(first))
        return Title;
    // Reached only when the first word is in neither list, so "Rossi Mario 2" is Digits.
    for (QChar c : m.Candidato)
        if (c.isDigit())
            return Digits;
    return IsMember;
}

// Text of a reason for the status column; IsMember and unknown values give an empty string.
QString notMemberText(quint8 reason)
{
    switch (reason) {
    case NoName: return QStringLiteral("senza nome");
    case Total: return QStringLiteral("riga di totale");
    case Title: return QStringLiteral("riga di titolo o di nota");
    case Digits: return QStringLiteral("il nome contiene cifre");
    default: return QString();
    }
}

} // namespace

// The rows' cells, packed in blocks that never move: each row a count of
// cells, their lengths, then their bytes.
class SpreadsheetImport::Arena
{
public:
    // Each block is 4 MiB, and a record always lies inside one block, so at() never has to stitch
    // two blocks together.
    static constexpr quint64 Block = 4 << 20;

    // Returns the record's offset across all blocks: the block index times Block, plus its place
    // in the block. A record that does not fit in what is left of the last block starts a fresh
    // block, and the rest of the old one stays unused. Example: with 10 bytes left and a 20-byte
    // record, a new block is made and the offset is (blocks - 1) * 4 MiB + 0.
    quint64 add(const QByteArray &record)
    {
        if (m_blocks.empty() || m_used + quint64(record.size()) > Block) {
            m_blocks.push_back(std::make_unique<char[]>(Block));
            m_used = 0;
        }
        const quint64 start = quint64(m_blocks.size() - 1) * Block + m_used;
        std::memcpy(m_blocks.back().get() + m_used, record.constData(), size_t(record.size()));
        m_used += quint64(record.size());
        return start;
    }
    // Splits an offset back into block and place: 4 MiB + 10 is block 1, byte 10.
    const char *at(quint64 start) const { return m_blocks[size_t(start / Block)].get() + start % Block; }
    // Memory taken, counted in whole blocks whether filled or not; load() compares this with
    // kMaxKept.
    quint64 bytes() const { return quint64(m_blocks.size()) * Block; }

private:
    // Each block is its own heap array, so growing the vector moves only the pointers and every
    // stored offset stays valid.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    quint64 m_used = 0;
};

// m_today is set here and again by load() and judge(); clean() and the fiscal-code birth date read
// it.
SpreadsheetImport::SpreadsheetImport()
    : m_arena(std::make_unique<Arena>())
    , m_today(Clock::today())
{
}

SpreadsheetImport::~SpreadsheetImport() = default;

// Returns the object to its state before any load(). A fresh Arena frees every block, and
// assigning an empty vector also releases the rows' capacity. Setting m_judged to false keeps
// setTarget() and setCommonValue() from judging rows again until judge() runs.
void SpreadsheetImport::clear()
{
    m_arena = std::make_unique<Arena>();
    m_rows = std::vector<Row>();
    m_columns.clear();
    m_common = {};
    m_path.clear();
    m_archiveStamp.clear();
    m_judged = false;
}

// Rows reach the callback one by one. Until the headings are found they wait in `above` as text;
// after that keepRow() packs each one at once. The callback returns false to stop reading once the
// arena outgrows kMaxKept or progress says stop. Progress gets the rows read and 0 as total, since
// the total is not known while reading.
SpreadsheetFile::Result SpreadsheetImport::load(const QString &path, const SpreadsheetFile::Limits &limits,
                                                const Progress &progress)
{
    clear();
    m_today = Clock::today();

    std::vector<std::pair<qint64, QStringList>> above;
    bool headed = false;
    bool tooLarge = false;
    bool stopped = false;
    qint64 rowsRead = 0;
    // Makes held row `index` the headings, keeps the rows after it as data and drops those before
    // it as titles. Example: rows 1 to 3 hold a title and row 4 names two fields, so row 4 becomes
    // the headings and rows 1 to 3 are lost.
    const auto headingsFrom = [this, &above](size_t index) {
        setColumns(above[index].second);
        for (size_t i = index + 1; i < above.size(); ++i)
            keepRow(above[i].first, above[i].second);
        above.clear();
    };
    auto result = SpreadsheetFile::read(
        path,
        [&](qint64 number, const QStringList &cells) {
            if (headed) {
                keepRow(number, cells);
            } else {
                // Counts the cells that match() ties to a field. It takes two of them to make a
                // row of headings, so a lone "Soci" cell above the list does not count.
                int named = 0;
                for (const QString &c : cells)
                    named += match(c) != Ignored ? 1 : 0;
                above.emplace_back(number, cells);
                if (named >= 2) {
                    headingsFrom(above.size() - 1);
                    headed = true;
                } else if (above.size() == size_t(kHeadingRows)) {
                    headingsFrom(0);
                    headed = true;
                }
            }
            // Checked on every row, so reading stops at most one row past the limit instead of
            // after the whole file.
            tooLarge = m_arena->bytes() > kMaxKept;
            // rowsRead counts only when progress is given. The size check comes first, so a sheet
            // that is too large is reported as such even when progress would also stop.
            stopped = !tooLarge && progress && !progress(++rowsRead, 0);
            return !tooLarge && !stopped;
        },
        limits);
    // A read the callback cut short may still come back ok; these lines turn it into a failure
    // with its own message.
    if (result.ok && tooLarge)
        result = {false, SpreadsheetFile::tooLarge(), {}};
    if (result.ok && stopped)
        result = {false, QStringLiteral("Lettura interrotta."), {}};
    // A sheet of fewer than ten rows, none naming two fields: its first row becomes the headings.
    if (result.ok && !headed && !above.empty())
        headingsFrom(0);
    // On any failure no partial rows remain and m_path stays empty.
    if (!result.ok)
        clear();
    else
        m_path = path;
    return result;
}

// Each column's target comes from a choice remembered by setTarget() for the same heading, in
// comparable() form, and otherwise from what match() reads in the heading. An empty heading never
// takes a remembered choice.
void SpreadsheetImport::setColumns(const QStringList &headings)
{
    // What the user chose for a heading before wins over what it names.
    const QHash<QString, int> chosen = ImportHistory::chosenTargets();
    std::vector<int> targets;
    for (const QString &heading : headings) {
        const auto remembered = chosen.constFind(comparable(heading));
        targets.push_back(remembered != chosen.constEnd() && !heading.isEmpty() ? *remembered : match(heading));
    }
    // A telephone that does not say which is the mobile number, the one a
    // card needs, unless another column gives that.
    const bool mobile = std::find(targets.begin(), targets.end(), int(S::fCel)) != targets.end();
    bool anyPhoneSeen = false;
    // Example: "Telefono" and "Telefono casa" both read as AnyPhone with no mobile column, so the
    // first becomes fCel and the second fTel. When a mobile column is present, both become fTel.
    for (int &target : targets) {
        if (target != AnyPhone)
            continue;
        target = !mobile && !anyPhoneSeen ? int(S::fCel) : int(S::fTel);
        anyPhoneSeen = true;
    }
    m_columns.clear();
    // Indexed by target and sized FirstName + 1, so every target up to FirstName has a slot;
    // Ignored is never looked up.
    std::vector<bool> taken(size_t(FirstName + 1), false);
    for (qsizetype i = 0; i < headings.size(); ++i) {
        int target = targets[size_t(i)];
        // When two columns end with the same target, such as two fTel after the phone step, the
        // later one is left Ignored.
        if (target != Ignored && taken[size_t(target)])
            target = Ignored; // the first column of a field fills it
        if (target != Ignored)
            taken[size_t(target)] = true;
        const QString heading = Blanks::trimmed(headings[i]).simplified();
        // The shown heading is trimmed, with inner blanks made single. An empty heading is named
        // by its letters, e.g. "Colonna C" for the third column.
        m_columns.push_back({heading.isEmpty() ? QStringLiteral("Colonna ") + columnLetters(int(i)) : heading, target});
    }
}

// Packs one data row as a count of cells (2 bytes, low byte first), then one length byte per cell,
// then the cells' bytes. Example: cells "Rossi" and "" give 02 00, then 05 00, then the five bytes
// of "Rossi", 9 bytes in all.
void SpreadsheetImport::keepRow(qint64 number, const QStringList &cells)
{
    const int count = int(cells.size());
    // A row wider than the headings adds Ignored columns named by their letters, so every cell has
    // a column to show under.
    while (m_columns.size() < size_t(count))
        m_columns.push_back({QStringLiteral("Colonna ") + columnLetters(int(m_columns.size())), Ignored});
    QByteArray record(2 + count, '\0');
    record[0] = char(count & 0xFF);
    record[1] = char(count >> 8);
    for (int c = 0; c < count; ++c) {
        const QByteArray bytes = FixedText::toWindows1252(Blanks::trimmed(withoutControls(cells[c]))).left(kKept);
        // Each cell is cut to kKept bytes (251), which fits in the one length byte.
        record[2 + c] = char(bytes.size());
        record += bytes;
    }
    // The sheet's row number is kept for messages, capped to fit in 32 bits.
    m_rows.push_back({m_arena->add(record), quint32(qMin<qint64>(number, 0xFFFFFFFF)), 0, 0});
}

// Finds a cell's bytes in the arena by adding up the lengths of the cells before it. In
// keepRow()'s example, column 0 starts at 2 + 2 = 4 and is 5 bytes long. A column past the row's
// own count, as in a row shorter than the headings, gives an empty view.
QByteArrayView SpreadsheetImport::bytes(qint64 row, int column) const
{
    const char *record = m_arena->at(m_rows[size_t(row)].start);
    const int count = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
    if (column < 0 || column >= count)
        return {};
    qsizetype at = 2 + count;
    for (int c = 0; c < column; ++c)
        at += static_cast<unsigned char>(record[2 + c]);
    return QByteArrayView(record + at, static_cast<unsigned char>(record[2 + column]));
}

QString SpreadsheetImport::text(qint64 row, int column) const
{
    const QByteArrayView b = bytes(row, column);
    return FixedText::fromWindows1252(b.data(), b.size());
}

// Sets a column's field by hand. Any other column holding the same field is made Ignored first, so
// each field keeps only one column. The choice is remembered under the shown heading in
// comparable() form, so setColumns() applies it to a later sheet with that heading; a failure to
// remember is not reported. Rows are judged again only if judge() has already run.
void SpreadsheetImport::setTarget(int column, int target)
{
    if (column < 0 || size_t(column) >= m_columns.size())
        return;
    if (target != Ignored)
        for (Column &c : m_columns)
            if (c.target == target)
                c.target = Ignored;
    m_columns[size_t(column)].target = target;
    ImportHistory::rememberTarget(comparable(m_columns[size_t(column)].heading), target);
    if (m_judged)
        judgeRows();
}

// Card fields from fCandidato to fRicontatta that no column fills, for which the user may give one
// value for the whole sheet. The name and fiscal code are left out, since they cannot be the same
// for every member.
std::vector<int> SpreadsheetImport::unfilledFields() const
{
    std::vector<bool> filled(size_t(S::FieldCount), false);
    for (const Column &c : m_columns)
        if (fieldOf(c.target) >= 0)
            filled[size_t(fieldOf(c.target))] = true;
    std::vector<int> fields;
    for (int field = S::fCandidato; field <= S::fRicontatta; ++field)
        if (!filled[size_t(field)] && field != S::fCandidato && field != S::fCodFisc)
            fields.push_back(field);
    return fields;
}

// Fields out of range are ignored. The value is stored trimmed and without control characters, and
// it is cleaned for its field only when member() uses it.
void SpreadsheetImport::setCommonValue(int field, const QString &value)
{
    if (field < 0 || field >= S::FieldCount)
        return;
    m_common[size_t(field)] = Blanks::trimmed(withoutControls(value));
    if (m_judged)
        judgeRows();
}

QString SpreadsheetImport::commonValue(int field) const
{
    return field >= 0 && field < S::FieldCount ? m_common[size_t(field)] : QString();
}

bool SpreadsheetImport::anyColumnMatched() const
{
    for (const Column &c : m_columns)
        if (c.target != Ignored)
            return true;
    return false;
}

// Builds one row's card from scratch each time it is asked. Each matched column's cell is cleaned
// for its field and set through the fields() table. Surname and first name are joined into the
// name only when no column gave the name itself. `derived` learns which fields came from the
// fiscal code.
TSchedaAnagrafica SpreadsheetImport::member(qint64 row, quint32 *derived) const
{
    S s;
    QString surname, firstName;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const int target = m_columns[c].target;
        if (target == Ignored)
            continue;
        const QString cell = text(row, int(c));
        if (target == Surname)
            surname = cell;
        else if (target == FirstName)
            firstName = cell;
        else
            s.*S::fields()[size_t(target)].member = clean(target, cell, m_today);
    }
    if (s.Candidato.isEmpty())
        s.Candidato = joined(surname, firstName);
    // A common value fills its field only when no column targets that field at all; a column that
    // is blank on this row leaves the field blank.
    if (std::any_of(m_common.begin(), m_common.end(), [](const QString &v) { return !v.isEmpty(); }))
        for (int field : unfilledFields())
            if (!m_common[size_t(field)].isEmpty())
                s.*S::fields()[size_t(field)].member = clean(field, m_common[size_t(field)], m_today);
    quint32 fromCode = 0;
    // The sex is filled only when none was given. The fiscal code's value then goes in, and bit
    // fSesso marks it as derived.
    if (s.Sesso.isEmpty()) {
        if (const auto sex = FiscalCode::sex(s.CodFisc)) {
            s.Sesso = *sex;
            fromCode |= 1u << S::fSesso;
        }
    }
    // A date of birth that is no date (a year alone, the 31st of February)
    // gives way to the one a valid fiscal code holds, as a missing one does.
    if (!CardDate::read(s.DataNasc)) {
        if (const auto birth = FiscalCode::birthDate(s.CodFisc, m_today)) {
            s.DataNasc = CardDate::text(*birth);
            fromCode |= 1u << S::fDataNasc;
        }
    }
    if (derived)
        *derived = fromCode;
    return s;
}

// Text shown for a cell: raw for unmatched and name-part columns, otherwise the cleaned value the
// card will hold. That value is taken from `built` when the caller already made the card, else
// from member(). When `cut` is given, a value longer than the field's capacity is shown cut to
// capacity bytes in Windows-1252, as it will be stored, and `cut` is set.
QString SpreadsheetImport::cell(qint64 row, int column, const TSchedaAnagrafica *built, bool *cut) const
{
    if (cut)
        *cut = false;
    const int target = m_columns[size_t(column)].target;
    if (target == Ignored || target == Surname || target == FirstName)
        return text(row, column);
    const S own = built ? S() : member(row);
    const S &m = built ? *built : own;
    const S::Field &field = S::fields()[size_t(target)];
    const QString value = m.*field.member;
    if (!cut || storedLength(value) <= field.capacity)
        return value;
    *cut = true;
    return FixedText::fromWindows1252(FixedText::toWindows1252(value).constData(), field.capacity);
}

// Returns the card's problems as flag bits. The fields behind Missing and TooLong go into
// `missing` and `tooLong` as bitmasks by field id. A fiscal code counts as bad only when one is
// present; a missing code is left to the mandatory check.
quint8 SpreadsheetImport::problemsOf(const S &m, quint32 *missing, quint32 *tooLong) const
{
    quint8 problems = 0;
    quint32 lacking = 0, over = 0;
    // A mandatory date that cannot be read as one is not there.
    for (const S::Mandatory &f : S::mandatory()) {
        const QString &value = m.*S::fields()[size_t(f.id)].member;
        if (Blanks::isBlank(value) || (ImportFields::isDateField(f.id) && !CardDate::read(value)))
            lacking |= 1u << f.id;
    }
    if (lacking)
        problems |= Missing;
    if (!m.CodFisc.isEmpty() && !validCode(m.CodFisc))
        problems |= BadCode;
    // Any field from fCandidato to fRicontatta that is longer than its capacity once stored counts
    // as TooLong, whether mandatory or not.
    for (int id = S::fCandidato; id <= S::fRicontatta; ++id) {
        const S::Field &f = S::fields()[size_t(id)];
        if (storedLength(m.*f.member) > f.capacity)
            over |= 1u << id;
    }
    if (over)
        problems |= TooLong;
    if (missing)
        *missing = lacking;
    if (tooLong)
        *tooLong = over;
    return problems;
}

// Indexes the archive through `forEach`, mapping the key of each card's folded fiscal code, and of
// its folded name with birth date, to its 1-based card number. A birth date that CardDate reads is
// written in CardDate::text form. emplace keeps the first card when several share a key. The maps
// are replaced only when the whole archive was read; on failure the old ones stay.
bool SpreadsheetImport::readArchive(const std::function<bool(const RecordFile::Visitor &)> &forEach)
{
    std::unordered_map<quint64, qint64> codes, names;
    const bool read = forEach([&](qint64 index, const char *record) {
        const QByteArray code = folded(S::storedText(record, S::fCodFisc));
        if (!code.isEmpty())
            codes.emplace(digest(code), index + 1);
        const QByteArray name = folded(S::storedText(record, S::fCandidato));
        const QByteArrayView birthBytes = S::storedText(record, S::fDataNasc);
        if (!name.isEmpty() && !birthBytes.isEmpty()) {
            const auto d = CardDate::read(birthBytes);
            names.emplace(digest(name + '|' + (d ? CardDate::text(*d).toLatin1() : folded(birthBytes))),
                          index + 1);
        }
        return true;
    });
    if (!read)
        return false;
    m_archiveCodes = std::move(codes);
    m_archiveNames = std::move(names);
    return true;
}

// Reads the archive once and judges every row against it. The stamp is kept only when it is the
// same before and after the read, meaning no write came between. An empty m_archiveStamp makes
// importInto() read and judge again under the lock. When the archive cannot be read, the call
// returns false and m_judged is unchanged.
bool SpreadsheetImport::judge(const QDate &today, const Progress &progress)
{
    m_today = today;
    MemberArchive archive;
    // Equal stamps before and after: nobody wrote while the archive was read.
    const QByteArray before = archive.file().stamp();
    if (!readArchive([&archive](const RecordFile::Visitor &visit) { return archive.forEach(visit); }))
        return false;
    m_archiveStamp = archive.file().stamp() == before ? before : QByteArray();
    m_judged = judgeRows(progress);
    return m_judged;
}

// Judges every row again from its cells: whether it is a member, the postcode remark, its problems
// and its duplicates. Progress is told after rows 1024, 2048 and so on, with the row count as
// total. Stopping returns false and leaves the later rows judged as before.
bool SpreadsheetImport::judgeRows(const Progress &progress)
{
    // The rows above, by the same keys, with their numbers in the sheet.
    std::unordered_map<quint64, qint64> codes, names;
    for (Row &row : m_rows) {
        const qint64 index = qint64(&row - m_rows.data());
        if (progress && index % 1024 == 1023 && !progress(index + 1, rowCount()))
            return false;
        const S m = member(index);
        row.duplicateOf = 0;
        row.remarks = !m.Cap.isEmpty() && !italianPostcode(m.Cap) ? ForeignPostcode : 0;
        row.notMember = notMemberReason(m);
        // A row that is not a member gets NotMember alone, stays out of the maps below, and can
        // never be named as another row's duplicate.
        if (row.notMember) {
            row.problems = NotMember;
            continue;
        }
        row.problems = problemsOf(m, nullptr, nullptr);
        const QByteArray code = folded(FixedText::toWindows1252(m.CodFisc));
        const QByteArray name = folded(FixedText::toWindows1252(m.Candidato));
        const QByteArray birth = folded(FixedText::toWindows1252(m.DataNasc));
        // 0 stands for no key, so a row without a fiscal code, or without a name or birth date, is
        // looked up only by its other key.
        const quint64 codeKey = code.isEmpty() ? 0 : digest(code);
        const quint64 nameKey = name.isEmpty() || birth.isEmpty() ? 0 : digest(name + '|' + birth);
        // duplicateOf holds the first match in call order: the archive by code, the archive by
        // name and birth, then the rows above by code, then by name and birth. A positive value is
        // an archive card number and a negative one is minus a sheet row number. Example: if sheet
        // row 7 repeats row 3's code, it gets -3.
        const auto look = [&row](const std::unordered_map<quint64, qint64> &map, quint64 key, qint64 sign) {
            if (!key || row.duplicateOf)
                return;
            const auto found = map.find(key);
            if (found != map.end())
                row.duplicateOf = sign * found->second;
        };
        look(m_archiveCodes, codeKey, 1);
        look(m_archiveNames, nameKey, 1);
        look(codes, codeKey, -1);
        look(names, nameKey, -1);
        if (row.duplicateOf)
            row.problems |= Duplicate;
        // Rows with other problems still enter the maps, so a later repeat of them is flagged too;
        // emplace keeps the earliest row.
        if (codeKey)
            codes.emplace(codeKey, row.number);
        if (nameKey)
            names.emplace(nameKey, row.number);
    }
    return true;
}

// NotMember is returned first, whatever the order of the others. Otherwise the result is the first
// problem in Problems order that the row has, or 0 when it has none.
SpreadsheetImport::Problem SpreadsheetImport::firstProblem(qint64 row) const
{
    if (problems(row) & NotMember)
        return NotMember;
    for (Problem p : Problems)
        if (problems(row) & p)
            return p;
    return Problem(0);
}

QString SpreadsheetImport::status(qint64 row) const
{
    return statusOf(row, problems(row));
}

// Status text built from the given problem bits, which may be fewer than the row's own. Which
// fields are missing or too long is worked out again by building the card, because rows keep only
// the flags. The parts are joined with "; " and the first letter is made upper case, e.g. "Codice
// fiscale errato; già in archivio (scheda 12)".
QString SpreadsheetImport::statusOf(qint64 row, quint8 problems) const
{
    if (problems & NotMember)
        return QStringLiteral("Non è un socio: ") + notMemberText(m_rows[size_t(row)].notMember);
    const QString remark = remarks(row) & ForeignPostcode ? QStringLiteral("CAP non valido (importato così com'è)")
                                                          : QString();
    if (!problems)
        return remark.isEmpty() ? QStringLiteral("Pronta") : QStringLiteral("Pronta; ") + remark;
    quint32 missing = 0, tooLong = 0;
    problemsOf(member(row), &missing, &tooLong);
    QStringList said;
    if (problems & Missing) {
        QStringList names;
        for (const S::Mandatory &f : S::mandatory())
            if (missing & (1u << f.id))
                names << QString::fromUtf8(f.name);
        said << (names.size() == 1 ? QStringLiteral("Manca: ") : QStringLiteral("Mancano: ")) + names.join(u", ");
    }
    if (problems & BadCode)
        said << QStringLiteral("codice fiscale errato");
    if (problems & Duplicate) {
        const qint64 of = duplicateOf(row);
        said << (of > 0 ? QStringLiteral("già in archivio (scheda %1)").arg(of)
                        : QStringLiteral("ripete la riga %1").arg(-of));
    }
    if (problems & TooLong) {
        QStringList names;
        for (int id = S::fCandidato; id <= S::fRicontatta; ++id)
            if (tooLong & (1u << id))
                names << fieldLabel(id);
        said << QStringLiteral("testo troppo lungo: ") + names.join(u", ");
    }
    if (!remark.isEmpty())
        said << remark;
    QString text = said.join(QStringLiteral("; "));
    text[0] = text[0].toUpper();
    return text;
}

// Rows that kept() lets through, given the problem kinds in `accepted`.
qint64 SpreadsheetImport::keptCount(quint8 accepted) const
{
    qint64 n = 0;
    for (const Row &row : m_rows)
        n += kept(row.problems, accepted) ? 1 : 0;
    return n;
}

// Kept rows whose Esperienze cell reads as an amount, that is, rows that will bring a payment.
qint64 SpreadsheetImport::keptPayers(quint8 accepted) const
{
    qint64 n = 0;
    for (qint64 row : keptRows(accepted))
        n += Amounts::parse(member(row).Esperienze).problem == Amounts::Problem::None ? 1 : 0;
    return n;
}

// Rows left out as duplicates of an archive card that would still bring a payment for `year`. Each
// must be matched to its card by fiscal code, not only by name and birth date. It must also have a
// readable amount, and the ledger must have no share of that year for the same card number and
// code. Returns nothing when the ledger cannot be read.
std::optional<qint64> SpreadsheetImport::archivedPayers(quint8 accepted, int year) const
{
    const auto shares = FeeLedger::shares(year);
    if (!shares)
        return std::nullopt;
    QSet<std::pair<qint64, QString>> paid;
    for (const FeeLedger::Share &share : *shares)
        paid.insert({share.member, Blanks::upperAscii(Blanks::trimmed(share.fiscalCode))});
    qint64 n = 0;
    for (qint64 r = 0; r < rowCount(); ++r) {
        const Row &row = m_rows[size_t(r)];
        // Kept rows become new cards and are counted by keptPayers(). A negative duplicateOf
        // points at a sheet row, not at a card.
        if (kept(row.problems, accepted) || !(row.problems & Duplicate) || row.duplicateOf <= 0)
            continue;
        const TSchedaAnagrafica m = member(r);
        // Found by its fiscal code, not only by name and birth date.
        const QByteArray code = folded(FixedText::toWindows1252(m.CodFisc));
        const auto byCode = code.isEmpty() ? m_archiveCodes.cend() : m_archiveCodes.find(digest(code));
        n += byCode != m_archiveCodes.cend() && byCode->second == row.duplicateOf
                && Amounts::parse(m.Esperienze).problem == Amounts::Problem::None
                && !paid.contains({row.duplicateOf, Blanks::upperAscii(Blanks::trimmed(m.CodFisc))})
            ? 1
            : 0;
    }
    return n;
}

// A zero `problem` counts the rows with no problem at all; any other value counts the rows that
// have that flag.
qint64 SpreadsheetImport::countWith(Problem problem) const
{
    qint64 n = 0;
    for (const Row &row : m_rows)
        n += (problem ? (row.problems & problem) != 0 : row.problems == 0) ? 1 : 0;
    return n;
}

// The reserve by keptCount() costs one extra pass. Both passes ask kept() about the same problems,
// so they agree.
std::vector<qint64> SpreadsheetImport::keptRows(quint8 accepted) const
{
    std::vector<qint64> rows;
    rows.reserve(size_t(keptCount(accepted)));
    for (qint64 i = 0; i < rowCount(); ++i)
        if (kept(problems(i), accepted))
            rows.push_back(i);
    return rows;
}

// Skipped rows by reason, each counted once under the first problem in Problems order that
// `accepted` does not cover. Example: a row that is Missing and Duplicate, with Missing accepted,
// is counted under Duplicate.
std::array<qint64, SpreadsheetImport::ProblemCount> SpreadsheetImport::skippedBy(quint8 accepted) const
{
    std::array<qint64, ProblemCount> counts{};
    for (const Row &row : m_rows)
        for (int p = 0; p < ProblemCount; ++p)
            if ((row.problems & Problems[p]) && !(accepted & Problems[p])) {
                ++counts[size_t(p)];
                break;
            }
    return counts;
}

// Fee year read from the heading of the Esperienze column: four digits, 19xx or 20xx, not touching
// other digits. So "Quota 2024" gives 2024, and "Quota 20245" gives nothing.
std::optional<int> SpreadsheetImport::feeYear() const
{
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(19\\d\\d|20\\d\\d)(?!\\d)"));
    for (const Column &c : m_columns)
        if (c.target == S::fEsperienze)
            if (const auto m = year.match(c.heading); m.hasMatch())
                return m.captured(1).toInt();
    return std::nullopt;
}

namespace {

// The first column no field takes whose heading is one of `headings` (as
// compared).
std::optional<int> columnHeaded(const std::vector<SpreadsheetImport::Column> &columns,
                                std::initializer_list<const char *> headings)
{
    // Only columns no field took are looked at, so a heading the user tied to a field is never
    // read as a payment column.
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].target != ImportFields::Ignored)
            continue;
        const QString heading = ImportFields::comparable(columns[c].heading);
        for (const char *h : headings)
            if (heading == QLatin1String(h))
                return int(c);
    }
    return std::nullopt;
}

// Payment method read from word stems in comparable() form, tried in this order; "pos" must be the
// whole text. "Bonifico bancario" gives Transfer, "Carta di credito" gives Card, and an empty or
// unknown cell gives Other.
FeeLedger::Method methodOf(const QString &text)
{
    const QString t = ImportFields::comparable(text);
    if (t.contains(QLatin1String("contant")))
        return FeeLedger::Method::Cash;
    if (t.contains(QLatin1String("bonific")))
        return FeeLedger::Method::Transfer;
    if (t.contains(QLatin1String("carta")) || t.contains(QLatin1String("bancomat")) || t == QLatin1String("pos"))
        return FeeLedger::Method::Card;
    if (t.contains(QLatin1String("assegn")))
        return FeeLedger::Method::Cheque;
    return FeeLedger::Method::Other;
}

} // namespace

std::optional<int> SpreadsheetImport::paymentDateColumn() const
{
    return columnHeaded(m_columns, {"dataversamento", "datapagamento", "datadelversamento", "datadelpagamento",
                                    "versatoil", "pagatoil"});
}

std::optional<int> SpreadsheetImport::paymentMethodColumn() const
{
    return columnHeaded(m_columns, {"modalitapagamento", "modalitadipagamento", "modalitaversamento",
                                    "modalitadiversamento", "metodopagamento", "metododipagamento"});
}

// Phrases that follow a count in report(), e.g. "  con codice fiscale errato: 3".
QString SpreadsheetImport::problemText(Problem problem)
{
    switch (problem) {
    case Missing: return QStringLiteral("con dati obbligatori mancanti");
    case BadCode: return QStringLiteral("con codice fiscale errato");
    case Duplicate: return QStringLiteral("già in archivio o ripetute nel file");
    case TooLong: return QStringLiteral("con testi troppo lunghi");
    case NotMember: return QStringLiteral("che non sono soci");
    }
    return QString();
}

// Plain-text report with CRLF line ends and numbers in Italian form. Card numbers are 1-based, so
// `firstIndex` 120 with 5 imported gives "schede da 121 a 125". Skipped rows are counted per
// reason and non-members on a line of their own. Then every row with a problem or remark is
// listed, skipped rows first and kept rows with warnings after.
QString SpreadsheetImport::report(const QString &path, quint8 accepted, qint64 firstIndex) const
{
    const QLocale italian(QLocale::Italian);
    const qint64 imported = keptCount(accepted);
    const qint64 skipped = rowCount() - imported;
    const QDateTime now = Clock::now();
    QStringList lines;
    lines << QStringLiteral("Importazione soci da foglio di calcolo")
          << QStringLiteral("File: ") + path
          << QStringLiteral("Data: ") + Formats::shortDate(now.date()) + now.time().toString(QStringLiteral(" HH:mm"))
          << QString();
    lines << QStringLiteral("Righe lette: ") + italian.toString(rowCount());
    lines << QStringLiteral("Soci importati in archivio: ") + italian.toString(imported)
                 + (imported == 1 ? QStringLiteral(" (scheda %1)").arg(firstIndex + 1)
                    : imported    ? QStringLiteral(" (schede da %1 a %2)").arg(firstIndex + 1).arg(firstIndex + imported)
                                  : QString());
    lines << QStringLiteral("Righe non importate: ") + italian.toString(skipped);
    const auto by = skippedBy(accepted);
    for (int p = 0; p < ProblemCount; ++p)
        if (by[size_t(p)])
            lines << QStringLiteral("  ") + problemText(Problems[p]) + QStringLiteral(": ")
                         + italian.toString(by[size_t(p)]);
    if (const qint64 others = countWith(NotMember))
        lines << QStringLiteral("  ") + problemText(NotMember) + QStringLiteral(": ") + italian.toString(others);
    const auto listRows = [&](bool keptRows, const QString &title) {
        bool any = false;
        for (qint64 i = 0; i < rowCount(); ++i) {
            // Rows with neither a problem nor a remark are not listed, and each listed row goes
            // into exactly one of the two lists, by whether kept() lets it in.
            if ((!problems(i) && !remarks(i)) || kept(problems(i), accepted) != keptRows)
                continue;
            if (!any)
                lines << QString() << title;
            any = true;
            lines << QStringLiteral("Riga %1 - %2: %3")
                         .arg(rowNumber(i))
                         .arg(member(i).Candidato.isEmpty() ? QStringLiteral("(senza nome)") : member(i).Candidato,
                              status(i));
        }
    };
    listRows(false, QStringLiteral("Righe non importate:"));
    listRows(true, QStringLiteral("Righe importate con avvertenze:"));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Writes the kept rows to the archive with their payments, in one append under the archive's lock.
// If the archive changed since judge(), it is read and judged again under the lock, so the rows
// written may differ from those shown. The import is noted as pending before its payments reach
// the ledger, and is completed only after both stand. On success the object is cleared; on any
// other outcome it is kept.
SpreadsheetImport::Outcome SpreadsheetImport::importInto(quint8 accepted, const Progress &progress,
                                                         const std::optional<FeePayments> &fees)
{
    Outcome outcome;
    // What a program that died part way through an earlier import or undo
    // left is settled first, so that its payments are never counted twice.
    if (fees && !ImportHistory::settle())
        return outcome;
    // Set when the archive could not be read under the lock; it tells Failed from NoRows when
    // nothing was appended.
    bool unread = false;
    ImportHistory::Digest digest;
    // One time and file name serve the note, the folder of set-aside photos and the report. first
    // and count are filled in once the cards are written.
    const ImportHistory::Import noted{0, Clock::now(), QFileInfo(m_path).fileName(), 0, 0, {}};
    qint64 first = 0;
    qint64 noteId = 0;
    bool stoppedInLedger = false;
    qint64 undated = 0; // payments whose date column said no valid date
    // The cards are made before the archive is locked, so that other copies
    // of the program wait only for the writing; those of a sheet too large to
    // keep them in memory are made while they are written.
    constexpr qint64 MadeAhead = 64 << 20;
    // When rows * RecordSize exceeds MadeAhead, `made` stays empty and each card is built while it
    // is written; the same happens when judging again changes the rows.
    std::vector<qint64> rows = keptRows(accepted);
    QByteArray made;
    if (qint64(rows.size()) * S::RecordSize <= MadeAhead) {
        made.reserve(qsizetype(rows.size()) * S::RecordSize);
        for (qint64 row : rows)
            made += member(row).toBytes();
    }
    // The payments, made with the cards they go with.
    QList<FeeLedger::Payment> payments;
    const std::optional<int> dateColumn = fees ? paymentDateColumn() : std::nullopt;
    const std::optional<int> methodColumn = fees ? paymentMethodColumn() : std::nullopt;
    // A row's payment, on the card its fee goes to; nothing without an amount.
    const auto payment = [&](qint64 row, const QString &fee, const QString &code, const QString &name)
        -> std::optional<FeeLedger::Payment> {
        // A fee cell that reads as no amount gives no payment.
        const Amounts::Parsed amount = Amounts::parse(fee);
        if (amount.problem != Amounts::Problem::None)
            return std::nullopt;
        FeeLedger::Payment p;
        p.fiscalCode = Blanks::trimmed(code);
        p.name = Blanks::trimmed(name);
        p.year = fees->year;
        p.paid = fees->paid;
        // A readable date no later than the fees' paid date replaces it. A later or unreadable
        // date keeps the paid date and is counted in `undated`.
        if (dateColumn) {
            const auto when = ImportFields::date(text(row, *dateColumn), fees->paid);
            if (when && *when <= fees->paid)
                p.paid = *when;
            else
                ++undated;
        }
        p.cents = *amount.cents;
        p.method = methodColumn ? methodOf(text(row, *methodColumn)) : FeeLedger::Method::Other;
        return p;
    };
    // The payments of rows the archive holds already, by fiscal code, on
    // their cards as the archive holds them, under its lock; none for a card
    // that already has one of the year.
    QList<FeeLedger::Payment> archived;
    qint64 archiveCount = 0;
    // Builds, under the lock, the payments for rows skipped as duplicates of an archive card. The
    // card is read again and must hold the row's fiscal code, compared trimmed and in upper case,
    // so a name-and-birth match alone never gets a payment. The payment carries the card's own
    // code and name. Returns false when a card or the ledger cannot be read.
    const auto paymentsOfArchived = [&](const RecordFile::Locked &archive) {
        archived.clear();
        archiveCount = archive.count();
        if (!fees)
            return true;
        std::optional<QList<FeeLedger::Share>> paid;
        for (qint64 r = 0; r < rowCount(); ++r) {
            const Row &row = m_rows[size_t(r)];
            // The same filter as archivedPayers(), with the added rule that the card number must
            // lie within the archive as it is now.
            if (kept(row.problems, accepted) || !(row.problems & Duplicate) || row.duplicateOf <= 0
                || row.duplicateOf > archiveCount)
                continue;
            const TSchedaAnagrafica m = member(r);
            if (Blanks::isBlank(m.CodFisc))
                continue;
            const auto record = archive.read(row.duplicateOf - 1, 1);
            if (!record)
                return false;
            const TSchedaAnagrafica card = TSchedaAnagrafica::fromBytes(record->constData());
            if (Blanks::upperAscii(Blanks::trimmed(card.CodFisc)) != Blanks::upperAscii(Blanks::trimmed(m.CodFisc)))
                continue;
            auto p = payment(r, m.Esperienze, card.CodFisc, card.Candidato);
            if (!p)
                continue;
            // The ledger's shares for the year are read once, at the first row that needs them.
            if (!paid && !(paid = FeeLedger::shares(fees->year)))
                return false;
            // A card already paid for the year, by card number and by CardPayments::sameMember(),
            // gets no second payment.
            const bool already = std::any_of(paid->cbegin(), paid->cend(), [&](const FeeLedger::Share &s) {
                return s.member == row.duplicateOf && CardPayments::sameMember(s.fiscalCode, s.name, card.CodFisc, card.Candidato);
            });
            if (already)
                continue;
            p->member = row.duplicateOf;
            archived << *p;
        }
        return true;
    };
    QElapsedTimer locked;
    locked.start();
    // appendAll runs three steps under one lock: the card count, each card's bytes, then a final
    // step once all are written. `first` learns where the cards went.
    const RecordFile::Appended appended = MemberArchive().file().appendAll(
        [&](const RecordFile::Locked &archive) -> qint64 {
            // Judged again unless nobody wrote since the archive was read.
            if (m_archiveStamp.isEmpty() || archive.stamp() != m_archiveStamp) {
                // Runs when judge() saw a write during its read, or when another copy has written
                // since. The rows are judged again, and if the kept rows changed, the cards made
                // ahead no longer match and are dropped.
                if (!readArchive([&archive](const RecordFile::Visitor &visit) { return archive.forEach(visit); })) {
                    unread = true;
                    return 0;
                }
                judgeRows();
                std::vector<qint64> now = keptRows(accepted);
                if (now != rows) {
                    rows = std::move(now);
                    made.clear();
                }
            }
            // Both lists and the undated count start empty here, because paymentsOfArchived() and
            // the card step below each add to them.
            payments.clear();
            undated = 0;
            if (!paymentsOfArchived(archive)) {
                unread = true;
                return 0;
            }
            return qint64(rows.size());
        },
        [&](qint64 i) {
            // Card i comes from `made` when it was built ahead (RecordSize bytes at i *
            // RecordSize), else it is built from the row now. Its bytes go into the digest in
            // writing order. Its payment is read back from the card as written, so the fee, code
            // and name are the stored ones.
            const QByteArray record = made.isEmpty() ? member(rows[size_t(i)]).toBytes()
                                                     : made.mid(i * S::RecordSize, S::RecordSize);
            digest.add(record);
            if (fees)
                if (auto p = payment(rows[size_t(i)], S::field(record.constData(), S::fEsperienze),
                                     S::field(record.constData(), S::fCodFisc), S::field(record.constData(), S::fCandidato))) {
                    // For now the payment holds the card's place in the import; the step after
                    // writing turns it into a card number.
                    p->member = i; // the place in the import; the card's number once written
                    payments << *p;
                }
            return record;
        },
        [&](qint64 at, qint64 count) {
            // A photo left where the new cards go is nobody's: set aside, so
            // that no imported member takes it over.
            if (const QStringList stale = MemberArchive::photosPast(at); !stale.isEmpty()
                && !MemberArchive::setAside(stale, QStringLiteral("Foto_senza_scheda_")
                                                       + noted.when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))))
                return false;
            // The import is noted, as being written, before its payments, all
            // under the archive's lock: should the program die before the
            // cards stand, the next settle() takes the payments back.
            ImportHistory::Import import = noted;
            import.first = at;
            import.count = count;
            import.digest = digest.result();
            // The note holds first, count and the digest of all cards written; a result of 0 means
            // it was not noted.
            noteId = ImportHistory::record(import, true);
            if (!fees)
                return true;
            // With fees the note must exist, because the ledger ties the payments to its id.
            // Without fees, a failed note does not stop the import.
            if (noteId == 0)
                return false;
            // Turns each import place into the card's 1-based number: place 2, with cards written
            // from index 500, becomes 503.
            for (FeeLedger::Payment &p : payments)
                p.member += at + 1;
            // Payments for cards already in the archive go into the same ledger write, so taking
            // the import back removes them too.
            payments << archived;
            // The cards are all written: the progress stays there, and may
            // still stop the whole import.
            const Progress stillWriting = progress ? Progress([&](qint64, qint64) {
                // Reports all cards as written. If progress returns false, the assignment sets
                // stoppedInLedger and the negation makes this return false, which stops the ledger
                // write.
                return progress(count, count) || !(stoppedInLedger = true);
            })
                                                   : Progress();
            // When the ledger write fails or is stopped, the import's note is removed and the
            // append step returns false.
            if (!FeeLedger::recordImported(payments, noteId, stillWriting)) {
                ImportHistory::forget(noteId);
                return false;
            }
            return true;
        },
        &first, progress);
    outcome.lockedMs = locked.elapsed();
    switch (appended) {
    case RecordFile::Appended::Yes: break;
    case RecordFile::Appended::Stopped: outcome.kind = Outcome::Stopped; return outcome;
    case RecordFile::Appended::Nothing:
        // No card was written. A read failure under the lock gives Failed; with no payments for
        // cards already there, the result is NoRows.
        if (unread || archived.isEmpty()) {
            outcome.kind = unread ? Outcome::Failed : Outcome::NoRows;
            return outcome;
        }
        // No card to write, only the payments of members already there: one
        // write, noted as an import of no cards, so that it can be taken back.
        {
            // An import of no cards, placed at the archive's count, with the digest of no records.
            ImportHistory::Import import = noted;
            import.first = archiveCount;
            import.digest = digest.result();
            noteId = ImportHistory::record(import, true);
            if (noteId == 0 || !FeeLedger::recordImported(archived, noteId)) {
                if (noteId)
                    ImportHistory::forget(noteId);
                return outcome;
            }
            payments = archived;
            first = archiveCount;
        }
        break;
    // A failure that followed a stop during the ledger step is reported as Stopped, since the user
    // asked for it.
    case RecordFile::Appended::Failed: outcome.kind = stoppedInLedger ? Outcome::Stopped : Outcome::Failed; return outcome;
    }
    // Without payments, a note that failed leaves the import standing; it
    // only cannot be taken back (a card another copy adds or saves meanwhile
    // keeps it from being taken back too).
    outcome.undoable = noteId != 0 && ImportHistory::complete(noteId);
    // The count includes the payments on cards already in the archive, and undated covers both
    // kinds of payment.
    outcome.payments = fees ? payments.size() : 0;
    outcome.archivedPayments = fees ? archived.size() : 0;
    outcome.undatedPayments = fees ? undated : 0;
    outcome.kind = Outcome::Imported;
    outcome.first = first;
    outcome.count = qint64(rows.size());
    // report() reads the rows as judged last, so it must run before clear().
    outcome.report = report(m_path, accepted, first);
    if (fees)
        outcome.report += QStringLiteral("\r\nVersamenti della quota %1 registrati, senza ricevuta: %2\r\n")
                              .arg(fees->year)
                              .arg(QLocale(QLocale::Italian).toString(outcome.payments));
    outcome.skipped = skippedBy(accepted);
    outcome.notMembers = countWith(NotMember);
    // The sheet is dropped here, so a further import needs load() again.
    clear();
    return outcome;
}
