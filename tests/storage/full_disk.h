// A disk that fills up on request: while full, every write SQLite makes to any file fails as
// it does when the file system has no space left, so no transaction can commit. Installed as
// SQLite's default for the life of the object; connections opened meanwhile use it.
#pragma once

class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void SetFull(bool full);
    int FailedWrites() const;
};
