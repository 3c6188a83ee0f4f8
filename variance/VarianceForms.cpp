// SPDX-License-Identifier: GPL-3.0-or-later
#include "VarianceForms.h"

#include "EngineText.h"
#include "MainCommands.h"
#include "ShownOnce.h"
#include "VarianceForm.h"

#include <array>

namespace nestwise {

namespace {

// Holds the one instance of each form for as long as it is open.
class VarianceForms : public QObject {
    Q_OBJECT
public:
    explicit VarianceForms(const MainSite& site) : QObject(&site.window), m_site(site) {}

    void show(VarianceKind kind) {
        m_forms[static_cast<std::size_t>(kind)].show([&] {
            return new VarianceForm(m_site.ps, m_site.services, m_site.screen, &m_site.window,
                                    kind);
        });
    }

    VarianceForm* open(VarianceKind kind) const {
        return m_forms[static_cast<std::size_t>(kind)].get();
    }

private:
    MainSite m_site;
    std::array<ShownOnce<VarianceForm>, std::size(kVarianceKinds)> m_forms;
};

constexpr const char* kHolderName = "varianceForms";

VarianceForms* installed(QWidget& main) {
    return main.findChild<VarianceForms*>(QString::fromLatin1(kHolderName),
                                          Qt::FindDirectChildrenOnly);
}

} // namespace

void installVarianceForms(const MainSite& site) {
    auto* forms = installOnce<VarianceForms>(site, kHolderName);
    if (!forms) return;
    // The main screen resets the close mode before each of these runs, and refuses Tax Rates
    // itself while the plan has no pre-retirement tax.
    for (VarianceKind kind : kVarianceKinds) {
        const VarianceConfig& config = varianceConfig(kind);
        site.commands.setCommand(qs(config.menuItem), [forms, kind] { forms->show(kind); });
    }
}

VarianceForm* openVarianceForm(QWidget& main, VarianceKind kind) {
    VarianceForms* forms = installed(main);
    return forms ? forms->open(kind) : nullptr;
}

} // namespace nestwise

#include "VarianceForms.moc"
