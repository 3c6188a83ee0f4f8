// SPDX-License-Identifier: GPL-3.0-or-later
// The placeholder values of the explanation and their fill into the template's RTF source.
#include "ExplanationFill.h"

#include "Format.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "Windows1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nestwise {

namespace {

std::string money(double value) {
    return formatNumber(value, kMoney);
}

// A rate as the explanation quotes it: the box's text as typed, or 0 for an empty box.
std::string orZero(const std::string& text) {
    return text.empty() ? std::string("0") : text;
}

double yearCell(const YearTable& table, double year) {
    const int y = std::clamp(static_cast<int>(year), 0, kMaxYears);
    return table[static_cast<std::size_t>(y)];
}

// The next character of UTF-8 text; a byte that starts no valid sequence stands for itself as
// a Windows-1252 byte, as the program reads 8-bit text of older systems.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, c = lead & 0x07;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return fromWindows1252(lead);
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return lead;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

void appendUnicode(std::string& out, char16_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit)); // RTF writes a signed 16-bit number
}

} // namespace

ExplanationTexts explanationTexts(const MainScreenFields& screen) {
    ExplanationTexts t;
    t.comType = screen.selectedText(Combo::comType);
    t.txtDep = screen.text(Box::txtDep);
    t.txtYDI = screen.text(Box::txtYDI);
    t.txtInt = screen.text(Box::txtInt);
    t.txtTax = screen.text(Box::txtTax);
    t.txtInf = screen.text(Box::txtInf);
    t.txtYrs = screen.text(Box::txtYrs);
    t.txtRInt = screen.text(Box::txtRInt);
    t.txtRTax = screen.text(Box::txtRTax);
    t.txtRYrs = screen.text(Box::txtRYrs);
    t.txtEndBal = screen.text(Box::txtEndBal);
    t.txtTrueWorth = screen.text(Box::txtTrueWorth);
    t.txtFxdWdr = screen.text(Box::txtFxdWdr);
    t.txtVarWdr = screen.text(Box::txtVarWdr);
    t.txtTrueWdr = screen.text(Box::txtTrueWdr);
    return t;
}

PlaceholderValues placeholderValues(const PlanState& ps, const ExplanationTexts& t) {
    PlaceholderValues out;
    std::string typeOfPlan;
    std::string typeOfTax;
    if (t.comType == kTaxDeferred) {
        typeOfPlan = kTaxDeferred;
        typeOfTax = "on each withdrawal amount";
    } else if (t.comType == kNotTaxed) {
        typeOfPlan = "Non-Taxed";
        typeOfTax = "(Non-taxed savings plan chosen)";
    } else {
        if (t.comType == kFullyTaxed)
            typeOfPlan = kFullyTaxed;
        else
            out.message = kIncorrectPlanType;
        typeOfTax = "on interest earned per year";
    }
    const DepositFrequency& words = depositFrequency(ps);
    // The monthly withdrawal of the last retirement year: the variable withdrawal grows with
    // inflation once a year, so the last year's is the first year's grown WdrYrs - 1 times. A
    // plan with no years of withdrawing makes no last withdrawal.
    const double lastWithdrawal =
        ps.WdrYrs >= 1 ? ps.VarWdr * std::pow(1 + ps.InfRate, ps.WdrYrs - 1) : 0.0;

    out.values = {
        typeOfPlan,
        money(ps.StartBal),
        money(FirstYearDeposit(ps, t.txtDep)),
        std::string(words.period),
        std::string(words.adjective),
        orZero(t.txtYDI),
        orZero(t.txtInt),
        orZero(t.txtTax),
        orZero(t.txtInf),
        t.txtYrs,
        t.txtEndBal,
        t.txtTrueWorth,
        money(ps.TotDep),
        money(ps.TotInt),
        money(ps.TotTax),
        money(yearCell(ps.DepAmtYr, ps.SavYrs)),
        orZero(t.txtRInt),
        orZero(t.txtRTax),
        typeOfTax,
        orZero(t.txtInf),
        t.txtRYrs,
        t.txtFxdWdr,
        money(ps.EndBal * (std::pow(1 + ps.RIntRate, 1.0 / 12) - 1)),
        t.txtVarWdr,
        t.txtTrueWdr,
        // The total of the fixed withdrawals over the whole retirement.
        money(ps.TotFxdWdr),
        money(lastWithdrawal),
    };
    return out;
}

std::string rtfEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte == '\\' || byte == '{' || byte == '}') out += '\\';
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const char32_t c = nextCharacter(text, at);
        // The group keeps the stand-in count to one character, whatever the document set.
        out += "{\\uc1";
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            appendUnicode(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            out += '?';
            appendUnicode(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            out += '?';
        } else {
            appendUnicode(out, static_cast<char16_t>(c));
            if (const int b = windows1252Byte(c); b != 0) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\'";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            } else {
                out += '?';
            }
        }
        out += '}';
    }
    return out;
}

std::string replacePlaceholders(std::string_view source, const PlaceholderValues& values) {
    std::string text(source);
    std::string next;
    for (std::size_t i = 0; i < kPlaceholders.size(); ++i) {
        const std::string_view placeholder = kPlaceholders[i];
        std::size_t found = text.find(placeholder);
        if (found == std::string::npos) continue;
        const std::string value = rtfEscaped(values.values[i]);
        next.clear();
        next.reserve(text.size());
        std::size_t from = 0;
        // Each search starts after the value just put in, never inside it.
        for (; found != std::string::npos; found = text.find(placeholder, from)) {
            next.append(text, from, found - from);
            next += value;
            from = found + placeholder.size();
        }
        next.append(text, from, std::string::npos);
        text.swap(next);
    }
    return text;
}

FilledExplanation fillExplanation(std::string_view source, const PlanState& ps,
                                  const ExplanationTexts& texts) {
    const PlaceholderValues values = placeholderValues(ps, texts);
    if (!values.message.empty() && source.find(kPlaceholders[0]) != std::string_view::npos)
        return {std::string(source), values.message};
    return {replacePlaceholders(source, values), {}};
}

} // namespace nestwise
