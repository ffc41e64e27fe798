/*
 * Declares a TDataLink that holds the grid and overrides the activation, dataset-change,
 * record-change and scroll notifications.
 */
#pragma once

#include "platform/data/TDataLink.h"

class TDBGridEh;

// Hands the dataset's notifications to the grid.
class TDBGridEhLink : public TDataLink {
public:
    explicit TDBGridEhLink(TDBGridEh *grid) : m_grid(grid) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(int row) override;
    void DataSetScrolled() override;

private:
    TDBGridEh *m_grid;
};
