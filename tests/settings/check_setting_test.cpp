// The one check that the dialogs and scriblet-gen both apply to a text setting.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"

namespace {

struct Case {
    SettingKind kind;
    std::string value;
    SettingCheck::Verdict verdict;
    unsigned char character;
};

TEST(CheckSetting, LengthForbiddenCharactersControlCodesLettersOfPrefixesAndABlankDate) {
    using K = SettingKind;
    const Case cases[] = {
        {K::kVariablePrefix, "M", SettingCheck::kAccepted, 0},
        {K::kVariablePrefix, "", SettingCheck::kAccepted, 0},
        {K::kVariablePrefix, "ABCD", SettingCheck::kAccepted, 0},
        {K::kVariablePrefix, "ABCDE", SettingCheck::kTooLong, 0},
        {K::kProcedurePrefix, "A.B", SettingCheck::kRefusedCharacter, '.'},
        {K::kProcedurePrefix, "A\\", SettingCheck::kRefusedCharacter, '\\'},
        {K::kOutputFileName, "C:\\OUT\\CUST.PRG", SettingCheck::kAccepted, 0},
        {K::kOutputFileName, "OUT/CUST.PRG", SettingCheck::kRefusedCharacter, '/'},
        // A file name is as long as the bytes it takes as UTF-8: ü takes two.
        {K::kFormatFileName, std::string(4095, 'F'), SettingCheck::kAccepted, 0},
        {K::kFormatFileName, std::string(4096, 'F'), SettingCheck::kTooLong, 0},
        {K::kOutputFileName, std::string(2047, '\x81') + "P", SettingCheck::kAccepted, 0},
        {K::kOutputFileName, std::string(2048, '\x81'), SettingCheck::kTooLong, 0},
        {K::kDefaultDate, "CTOD(\"1/2/91\")", SettingCheck::kAccepted, 0},
        {K::kDefaultDate, "DATE()-1", SettingCheck::kRefusedCharacter, '-'},
        {K::kDefaultDate, "A\\B", SettingCheck::kRefusedCharacter, '\\'},
        // Control codes, in every kind; the first refused character is the one told.
        {K::kVariablePrefix, "A\tB", SettingCheck::kRefusedCharacter, '\t'},
        {K::kProcedurePrefix, "\x01", SettingCheck::kRefusedCharacter, 1},
        {K::kOutputFileName, "A\nB.PRG", SettingCheck::kRefusedCharacter, '\n'},
        {K::kFormatFileName, "X\x1F.FMT", SettingCheck::kRefusedCharacter, 31},
        {K::kDefaultDate, "DATE()\x7F", SettingCheck::kRefusedCharacter, 127},
        {K::kDefaultDate, "\r-", SettingCheck::kRefusedCharacter, '\r'},
        // Code page 437 letters are characters like any other, but in no dBase name.
        {K::kOutputFileName, "\x81" "BER.PRG", SettingCheck::kAccepted, 0},
        {K::kDefaultDate, "\xFF", SettingCheck::kAccepted, 0},
        {K::kVariablePrefix, "\x8E\x99", SettingCheck::kRefusedCharacter, 0x8E},
        {K::kVariablePrefix, "A\x80", SettingCheck::kRefusedCharacter, 0x80},
        {K::kProcedurePrefix, "P\xFE", SettingCheck::kRefusedCharacter, 0xFE},
        {K::kProcedurePrefix, "\xFF", SettingCheck::kRefusedCharacter, 0xFF},
        // The date alone must hold something to store: STORE  TO MBORN cannot compile.
        {K::kDefaultDate, "", SettingCheck::kBlank, 0},
        {K::kDefaultDate, "   ", SettingCheck::kBlank, 0},
        {K::kDefaultDate, " DATE() ", SettingCheck::kAccepted, 0},
        {K::kProcedurePrefix, "", SettingCheck::kAccepted, 0},
        {K::kOutputFileName, "", SettingCheck::kAccepted, 0},
        {K::kFormatFileName, "", SettingCheck::kAccepted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SettingCheck check = check_setting(c.kind, c.value);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.character, c.character);
    }
}

}  // namespace
