// Links for Windows tests: junctions, symbolic links and, under Wine, Unix symbolic links, to
// check that file code never reaches through a link. Each maker answers whether it made a link
// that Windows programs see as one (a reparse point); where the system cannot make that kind it
// answers false and leaves nothing behind, so that a test can say it skipped.
//
// What Wine 8 can do: CreateSymbolicLinkA (and "mklink /d") answers success and makes nothing;
// FSCTL_SET_REPARSE_POINT fails with ERROR_NOT_SUPPORTED ("mklink /j" too). A Unix symbolic link
// to a folder shows as FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT (with no tag in
// dwReserved0); one to a file shows as a plain file, and a dangling one not at all. Wine applies
// DeleteFileA, RemoveDirectoryA, SetFileAttributesA and MoveFileA given such a link to its target,
// so a test removes its links with RemoveLink, never with those.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Whether path is a reparse point (a junction or a symbolic link), by its own attributes.
bool IsReparsePoint(const std::string& path);
// Whether the tests run under Wine.
bool UnderWine();

// A junction (mount point) at link, a new folder, to the existing targetFolder.
bool MakeJunction(const std::string& link, const std::string& targetFolder);
// A symbolic link at link to the existing targetFolder, or to the existing targetFile.
bool MakeFolderSymlink(const std::string& link, const std::string& targetFolder);
bool MakeFileSymlink(const std::string& link, const std::string& targetFile);
// Under Wine only: a Unix symbolic link at link to the existing targetFolder, made on the Unix
// side. Wine shows it as a folder that is a reparse point.
bool MakeUnixFolderSymlink(const std::string& link, const std::string& targetFolder);

// Under Wine only: a Unix symbolic link at link to target, which may be a file, a folder or
// nothing. Wine shows one to a file as a plain file and one to nothing not at all: only the
// resolved path (or the Unix side) tells them from what they point at. Removed with
// RemoveUnixSymlink, which removes nothing but a Unix symbolic link.
bool MakeUnixSymlink(const std::string& link, const std::string& target);
bool RemoveUnixSymlink(const std::string& link);

// Unix links made through Make, removed as links when the scope ends (also after a failed
// assertion); declare it after the folders that hold them, so that it goes first.
class UnixLinks {
public:
    UnixLinks() = default;
    ~UnixLinks() {
        for (const std::string& link : made_) RemoveUnixSymlink(link);
    }
    UnixLinks(const UnixLinks&) = delete;
    UnixLinks& operator=(const UnixLinks&) = delete;
    bool Make(const std::string& link, const std::string& target) {
        if (!MakeUnixSymlink(link, target)) return false;
        made_.push_back(link);
        return true;
    }

private:
    std::vector<std::string> made_;
};

// Removes the link made by one of the makers above itself, never its target (under Wine from the
// Unix side). True when nothing is left at link.
bool RemoveLink(const std::string& link);

// Removes a link when the scope ends; declare it after the folders that hold the link and its
// target, so that it goes before them.
class LinkCleanup {
public:
    explicit LinkCleanup(std::string link) : link_(std::move(link)) {}
    ~LinkCleanup() { RemoveLink(link_); }
    LinkCleanup(const LinkCleanup&) = delete;
    LinkCleanup& operator=(const LinkCleanup&) = delete;

private:
    std::string link_;
};
