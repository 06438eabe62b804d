// The procedure file: banner, error list, ADDREC, EDIT, closing banner, and the
// order in which every procedure is written.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "files/files.h"
#include "generator/generator.h"
#include "ascii.h"
#include "generator/format_procedures.h"
#include "generator/mend.h"
#include "format/variable_names.h"
#include "generator/procedure_frame.h"

namespace {

// A fixed template with "%s" standing for the procedure prefix. The prefix is copied in,
// so whatever it holds comes out as it stands.
void write_filled(ProcedureWriter& out, std::string_view text, std::string_view prefix) {
    for (std::size_t mark = text.find("%s"); mark != std::string_view::npos;
         mark = text.find("%s")) {
        out.write_output(text.substr(0, mark));
        out.write_output(prefix);
        text.remove_prefix(mark + 2);
    }
    out.write_output(text);
}

// The word at text[at] on its own: no letter, digit or underscore on either side.
bool whole_word_at(std::string_view text, std::size_t at, std::size_t length) {
    return (at == 0 || !is_dbase_name_character(text[at - 1])) &&
           (at + length == text.size() || !is_dbase_name_character(text[at + length]));
}

// A template line with ADDREC's and EDIT's own variables as the mend named them: each
// whole word OPTION, CORRECT or RECN (RECNO() is none) in its new name.
std::string with_own_names(std::string_view line, const VariableNames& names) {
    const std::pair<std::string_view, const std::string*> kOwn[] = {
        {"OPTION", &names.own_option()}, {"CORRECT", &names.own_correct()}, {"RECN", &names.own_recn()}};
    std::string text(line);
    for (const auto& [word, renamed] : kOwn) {
        if (*renamed == word) continue;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
            if (!whole_word_at(text, at, word.size())) {
                at += word.size();
                continue;
            }
            text.replace(at, word.size(), *renamed);
            at += renamed->size();
        }
    }
    return text;
}

// The lines of ADDREC or EDIT, the procedure prefix in place of "%s" and, under
// --mend, the own variables as named.
void write_lines(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                 const std::string_view* lines, std::size_t count) {
    std::string_view prefix = run.settings.procedure_prefix;
    if (!run.settings.mend) {
        for (std::size_t i = 0; i < count; ++i) {
            write_filled(out, lines[i], prefix);
            out.write_output("\n");
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        write_filled(out, with_own_names(lines[i], names), prefix);
        out.write_output("\n");
    }
}

constexpr std::string_view kBanner =
    "********************************************************************\n"
    "****                                                            ****\n"
    "***   PROCEDURE FILE CREATED WITH SCRIBLET                       ***\n"
    "****                                                            ****\n"
    "********************************************************************\n"
    "\n";

constexpr std::string_view kAddrec[] = {
    "PROCEDURE %sADDREC",
    "**",
    "** AD NEW RECORD",
    "**",
    "STORE 'N' TO CORRECT",
    "** DO %sPUBLIC   **THIS LINE IS NECCASARY IF NOT ALREADY IN CALLER'S FILE",
    "DO %sDISPSCRN",
    "DO %sBLANK",
    "DO WHILE .NOT. CORRECT$'YA'",
    "  DO %sEDITDATA",
    "  @ 24,2 SAY SPACE(77)",
    "  @ 24,2 SAY 'Is all data correct? (Y/N/A) ' GET CORRECT picture '!'",
    "  READ",
    "  @ 24,2 SAY SPACE(77)",
    "ENDDO",
    "IF CORRECT='Y'",
    "  APPEND BLANK",
    "  DO %sBUF2REC",
    "ENDIF",
    "RETURN",
};

// The browse loop; its "say" in lower case and the unused option P are part of it.
constexpr std::string_view kEdit[] = {
    "PROCEDURE %sEDIT",
    "**",
    "**  EDIT DATA FIELD",
    "**",
    "**",
    "STORE ' ' TO OPTION",
    "STORE ' ' TO CORRECT",
    "STORE RECNO() TO RECN",
    "CLEAR",
    "DO %sDISPSCRN",
    "SET COLOR TO W+/N",
    "DO %sDISPDAT",
    "SET COLOR TO W/N",
    "DO WHILE OPTION<>'M'",
    "   IF RECNO()<>RECN",
    "      SET COLOR TO W+/N",
    "      DO %sDISPDAT",
    "      SET COLOR TO W/N",
    "      RECN=RECNO()",
    "   ENDIF",
    "   STORE ' ' TO OPTION",
    "   DO WHILE .NOT. OPTION$'+-PEDM'",
    "     STORE ' ' TO OPTION",
    "     @ 24,1 say '[+]Next  [-]Prev   [E]dit  [D]elete  [M]ain Menu' GET OPTION PICT '!'",
    "     READ",
    "   ENDDO",
    "   IF OPTION='+' .AND. .NOT. EOF()",
    "      SKIP",
    "      IF EOF().AND. .NOT. BOF()",
    "         SKIP -1",
    "      ENDIF",
    "   ENDIF",
    "   IF OPTION='-' .AND. .NOT. BOF()",
    "      SKIP -1",
    "   ENDIF",
    "   IF OPTION='E'",
    "      DO %sREC2BUF",
    "      RECN=-1",
    "      STORE 'N' TO CORRECT",
    "      DO WHILE .NOT. CORRECT$'YA'",
    "         DO %sEDITDATA",
    "         @ 24,1 SAY SPACE(78)",
    "         @ 24,1 SAY 'Is all data correct? (Yes/No/Abort) ' GET CORRECT PICT '!'",
    "         READ",
    "      ENDDO",
    "      IF CORRECT='Y'",
    "         DO %sBUF2REC",
    "      ENDIF",
    "   ENDIF",
    "   IF OPTION='D'",
    "      STORE 'N' TO CORRECT",
    "      @ 24,1 SAY SPACE(78)",
    "      @ 24,1 SAY 'Delete this record? (Yes/No) ' GET CORRECT PICT '!'",
    "      READ",
    "      IF CORRECT='Y'",
    "         DELETE",
    "         IF .NOT. EOF()",
    "             SKIP",
    "             IF EOF()",
    "                SKIP -1",
    "             ENDIF",
    "         ELSE",
    "             IF .NOT. BOF()",
    "                SKIP -1",
    "             ENDIF",
    "         ENDIF",
    "      ENDIF",
    "   ENDIF",
    "ENDDO",
    "RETURN",
};
static_assert(std::size(kEdit) == 70);

constexpr std::string_view kClosingBanner =
    "*************************************\n"
    "***     END OF PROCEDURE FILE     ***\n"
    "*************************************\n";

}  // namespace

void write_banner(const RunState&, const VariableNames&, ProcedureWriter& out) { out.write_output(kBanner); }

namespace {

// Under --mend every variable is unique in its first 10 characters, so no name is too
// long; the list tells instead what the mend renamed or left out.
void write_mended_names(const VariableNames& names, ProcedureWriter& out) {
    if (names.changes().empty()) return;
    out.write_output("\n**** MENDED NAMES:\n");
    for (const std::string& change : names.changes()) {
        out.write_output("** ");
        out.write_output(change);
        out.write_output("\n");
    }
    out.write_output("**** END OF MENDED NAMES\n\n");
}

}  // namespace

void write_error_list(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    if (run.settings.mend) {
        write_mended_names(names, out);
        return;
    }
    bool listed = false;
    for (int i = 0; i < run.field_table.count; ++i) {
        if (!names.name_too_long(i)) continue;
        if (!listed) out.write_output("\n**** ERROR LIST-  VARIABLES CREATED WITH NAMES TO LONG:\n");
        listed = true;
        out.write_output("** ");
        out.write_output(run.settings.variable_prefix);
        out.write_output(field_name(run.field_table.fields[i]));
        out.write_output("\n");
    }
    if (listed) out.write_output("**** END OF ERROR LIST\n\n");
}

void write_addrec(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    write_lines(run, names, out, kAddrec, std::size(kAddrec));
    out.write_output(kProcedureSeparator);
}

void write_edit(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    write_lines(run, names, out, kEdit, std::size(kEdit));
    out.write_output(kProcedureSeparator);
}

void write_closing_banner(ProcedureWriter& out) { out.write_output(kClosingBanner); }

// Stops at the first failed write: the file is lost by then, and reading the format
// file again (or telling of it missing) would only delay saying so.
void write_procedure_file(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                          GenerationReport& report) {
    constexpr Section kFromFields[] = {write_banner, write_error_list, write_addrec, write_edit,
                                       write_public, write_blank,      write_rec2buf, write_buf2rec};
    for (Section section : kFromFields) {
        section(run, names, out);
        if (out.failed()) return;
    }
    if (run.settings.mend) write_mended_format_procedures(run, names, out, report);
    else write_textual_format_procedures(run, names, out, report);
    if (out.failed()) return;
    write_closing_banner(out);
}
