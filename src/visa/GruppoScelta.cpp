/*
 * Builds two exclusive radio buttons whose group ids double as the index the rest of the class
 * reads and sets. The group's click signal is forwarded as the class's own, so a choice made by
 * code stays unannounced.
 */
#include "GruppoScelta.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

GruppoScelta::GruppoScelta(const QString& nome, const QString& titolo, QWidget* parent)
    : QGroupBox(titolo, parent), m_gruppo(new QButtonGroup(this))
{
    setObjectName(nome);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(6, 2, 6, 2);
    const QString testi[] = {u"Si"_s, u"No"_s};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(testi[i], this);
        b->setObjectName(nome + (i == 0 ? u"Si"_s : u"No"_s));
        // The id must stay equal to the index: indice() returns it as is, and checkedId() gives -1
        // when no button is checked.
        m_gruppo->addButton(b, i);
        riga->addWidget(b);
    }
    riga->addStretch();
    connect(m_gruppo, &QButtonGroup::idClicked, this, &GruppoScelta::sceltaUtente);
}

int GruppoScelta::indice() const
{
    return m_gruppo->checkedId();
}

void GruppoScelta::setIndice(int indice)
{
    if (indice == this->indice())
        return;
    // Every index other than 0 and 1 clears the choice.
    if (indice < 0 || indice > 1) {
        // An exclusive group cannot be emptied while exclusive.
        m_gruppo->setExclusive(false);
        for (auto* b : m_gruppo->buttons())
            b->setChecked(false);
        m_gruppo->setExclusive(true);
        return;
    }
    m_gruppo->button(indice)->setChecked(true);
}
