#pragma once

class TDataSet;

// What a control needs to hear from the dataset it shows: the dataset opened or closed, its
// rows changed as a whole (loaded, filtered, re-ordered, appended, deleted), one row's values
// changed, or the cursor moved. A link attaches to one dataset at a time; either side may go
// first, and a dataset that is destroyed detaches its links and tells them the data is gone.
// Notifications are held back while the dataset's controls are disabled (DisableControls) and
// arrive as one DataSetChanged when they are enabled again.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;
    virtual ~TDataLink();

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    // Open and attached.
    bool Active() const;

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    // row counts in the order the dataset shows its rows, from 0.
    virtual void RecordChanged(int row) { (void)row; }
    virtual void DataSetScrolled() {}

private:
    friend class TDataSet;
    TDataSet *m_dataSet = nullptr;
};
