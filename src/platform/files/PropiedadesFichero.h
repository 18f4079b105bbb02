#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kuz::platform {

// The properties of one file gathered in one call: attribute flags, times, size, the strings
// of a Windows program's version information, the desktop's type name and an icon index.
class clsFileProp
{
public:
    int IconIndex() const { return m_iconIndex; }
    QString FileType() const { return m_fileType; }
    bool Compress() const { return m_compress; }
    bool Temporary() const { return m_temporary; }
    bool Normal() const { return m_normal; }
    bool Archive() const { return m_archive; }
    bool Directory() const { return m_directory; }
    bool System() const { return m_system; }
    bool Hidden() const { return m_hidden; }
    bool ReadOnly() const { return m_readOnly; }
    QString LastWriteTime() const { return m_lastWriteTime; }
    QString LastAccessTime() const { return m_lastAccessTime; }
    QString CreationTime() const { return m_creationTime; }
    QString ByteSize() const { return m_byteSize; }
    QString ProductVersion() const { return m_productVersion; }
    QString ProductName() const { return m_productName; }
    QString OriginalFileName() const { return m_originalFileName; }
    QString LegalCopyright() const { return m_legalCopyright; }
    QString InternalName() const { return m_internalName; }
    QString FileVersion() const { return m_fileVersion; }
    QString FileDescription() const { return m_fileDescription; }
    QString CompanyName() const { return m_companyName; }
    QString FileName() const { return m_fileName; }

    // Reads the properties of the first file matching strFileName (Windows-style paths and
    // "*"/"?" in the name accepted). An empty name changes nothing. A path that matches no
    // file gives the values of an all-zero record and false.
    bool FindFileInfo(const QString &strFileName, bool bLargeIcon = false);

    // The version block (VS_VERSIONINFO) of a Windows program or library; empty when the
    // file has none.
    static QByteArray versionBlock(const QByteArray &file);
    // "5/3/2024 9:7:0": calendar fields of a UTC time, no leading zeros.
    static QString fileTimeText(const QDateTime &utc, bool withTime);
    // "1.234.567 bytes" with the regional grouping separator; " bytes" for 0.
    static QString byteSizeText(qint64 size);

private:
    void readVersionStrings(const QByteArray &block);

    int m_iconIndex = 0;
    QString m_fileType;
    bool m_compress = false;
    bool m_temporary = false;
    bool m_normal = false;
    bool m_archive = false;
    bool m_directory = false;
    bool m_system = false;
    bool m_hidden = false;
    bool m_readOnly = false;
    QString m_lastWriteTime;
    QString m_lastAccessTime;
    QString m_creationTime;
    QString m_byteSize;
    QString m_productVersion;
    QString m_productName;
    QString m_originalFileName;
    QString m_legalCopyright;
    QString m_internalName;
    QString m_fileVersion;
    QString m_fileDescription;
    QString m_companyName;
    QString m_fileName;
};

} // namespace kuz::platform
