/*
 * Notes an environment variable's value when built and puts it back when destroyed, telling an
 * unset variable from an empty one.
 */
#pragma once

#include <cstdlib>
#include <string>

// Restores an environment variable when the test ends.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name)) {
            m_value = v;
            m_bHad = true;
        }
    }
    ~EnvGuard()
    {
        if (m_bHad)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
    // Kept as a pointer, so the name must outlive the guard.
    const char* m_name;
    std::string m_value;
    bool m_bHad = false;
};
