// SPDX-License-Identifier: GPL-3.0-or-later
#include "VarianceForms.h"

#include "EngineText.h"
#include "ShownOnce.h"
#include "VarianceForm.h"
#include "frmMain.h"

#include <array>

namespace nestwise {

namespace {

// Holds the one instance of each form for as long as it is open.
class VarianceForms : public QObject {
    Q_OBJECT
public:
    explicit VarianceForms(frmMain& main) : QObject(&main), m_main(main) {
        setObjectName(QStringLiteral("varianceForms"));
    }

    void show(VarianceKind kind) {
        m_forms[static_cast<std::size_t>(kind)].show([&] {
            return new VarianceForm(m_main.planState(), m_main.services(), m_main.screen(), &m_main,
                                    kind);
        });
    }

    VarianceForm* open(VarianceKind kind) const {
        return m_forms[static_cast<std::size_t>(kind)].get();
    }

private:
    frmMain& m_main;
    std::array<ShownOnce<VarianceForm>, std::size(kVarianceKinds)> m_forms;
};

VarianceForms* installed(frmMain& main) {
    return main.findChild<VarianceForms*>(QStringLiteral("varianceForms"),
                                          Qt::FindDirectChildrenOnly);
}

} // namespace

void installVarianceForms(frmMain& main) {
    if (installed(main)) return;
    auto* forms = new VarianceForms(main);
    // The main screen resets the close mode before each of these runs, and refuses Tax Rates
    // itself while the plan has no pre-retirement tax.
    for (VarianceKind kind : kVarianceKinds) {
        const VarianceConfig& config = varianceConfig(kind);
        main.setCommand(qs(config.menuItem), [forms, kind] { forms->show(kind); });
    }
}

VarianceForm* openVarianceForm(frmMain& main, VarianceKind kind) {
    VarianceForms* forms = installed(main);
    return forms ? forms->open(kind) : nullptr;
}

} // namespace nestwise

#include "VarianceForms.moc"
