#include "PostazioneTest.h"

#include "data/NuovaPostazione.h"

PostazioneTest::PostazioneTest(int anno)
{
    const QString dir = m_dir.path() + QStringLiteral("/postazione");
    m_ok = NuovaPostazione::crea(dir, anno, &m_errore) == NuovaPostazione::Esito::Ok;
    m_dm = std::make_unique<TDMSoci>(dir);
    if (m_ok)
        m_ok = m_dm->apriSoci(&m_errore);
}
