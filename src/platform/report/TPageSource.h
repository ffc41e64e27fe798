#pragma once

#include "TPreparedReport.h"

// Pages for the preview, the printer and the file exports, made when asked for: a report of
// many pages need not hold them all at once. Page numbers count from 0.
class TPageSource {
public:
    virtual ~TPageSource() = default;
    virtual int PageCount() const = 0;
    virtual TPreparedPage Page(int index) const = 0;
};

// The pages of a report that is already prepared.
class TPreparedPages : public TPageSource {
public:
    explicit TPreparedPages(const TPreparedReport &report) : m_report(report) {}
    int PageCount() const override { return int(m_report.Pages.size()); }
    TPreparedPage Page(int index) const override { return m_report.Pages.at(index); }

private:
    const TPreparedReport &m_report;
};
