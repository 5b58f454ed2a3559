#pragma once

#include <string>

// A fresh directory under $TMPDIR, removed with everything in it when the
// object goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Whole-file helpers for fixtures.
    static void write(const std::string& path, const std::string& bytes);
    static void append(const std::string& path, const std::string& bytes);
    static std::string read(const std::string& path);

  private:
    std::string m_path;
};
