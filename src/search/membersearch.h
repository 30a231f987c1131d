#pragma once

#include "members/schedaanagrafica.h"
#include "search/resultrows.h"

#include <QString>

#include <array>
#include <optional>

// The ten filters of the search window, in the order of its fields.
inline constexpr std::array<TSchedaAnagrafica::FieldId, 10> SearchFields = {
    TSchedaAnagrafica::fCandidato, TSchedaAnagrafica::fDataNasc, TSchedaAnagrafica::fCittadinanza,
    TSchedaAnagrafica::fLuogoNasc, TSchedaAnagrafica::fCodFisc, TSchedaAnagrafica::fSettore,
    TSchedaAnagrafica::fLingue, TSchedaAnagrafica::fPatente, TSchedaAnagrafica::fCel, TSchedaAnagrafica::fNote,
};
using SearchFilters = std::array<QString, 10>;

namespace MemberSearch {

// A filter is active when it holds more than blanks.
int activeFilters(const SearchFilters &filters);

// Every member in whose fields each active filter occurs, as typed and
// without regard to case; every member when no filter is active. Sorted.
// Nothing when the archive cannot be read.
std::optional<ResultRows> find(const SearchFilters &filters);

// Every member whose call-back field holds anything but "No". Sorted. Empty
// when the archive cannot be read.
ResultRows toRecontact();

} // namespace MemberSearch
