#pragma once

#include "dialoghi/Dialoghi.h"

// The busy cursor for the length of a computation. Keep it around work only: a window or a
// message that waits for the clerk must not open inside its scope.
class Attesa
{
public:
    explicit Attesa(Dialoghi& d) : m_d(&d) { m_d->attesa(true); }
    ~Attesa() { fine(); }
    // Ends the wait before the scope does (before a message about the outcome).
    void fine()
    {
        if (m_d)
            m_d->attesa(false);
        m_d = nullptr;
    }
    Attesa(const Attesa&) = delete;
    Attesa& operator=(const Attesa&) = delete;

private:
    Dialoghi* m_d;
};
