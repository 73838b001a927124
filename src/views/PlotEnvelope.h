#pragma once
// The envelope of one quantity over the steps of a run, in bounded memory, and
// its reduction to the pixel columns of a plot.
//
// Values go into a fixed number of buckets, each covering the same power of two
// of steps. When a new step falls beyond the last bucket, neighbouring buckets
// are merged pairwise and the width doubles, so a run of any length keeps
// between half and all of the buckets filled. Every value ever added lies
// within its bucket's minimum and maximum; a bucket also keeps its first and
// last value so that a column can be drawn in the order the values came.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbenza {

struct PlotPoint {
  double Step = 0;
  double Value = 0;
};

class PlotEnvelope {
 public:
  // `capacity`: the number of buckets, even and at least 2 (a smaller or odd
  // number is raised to the next even one). Its half bounds how many columns a
  // reduction can fill after the first merge.
  explicit PlotEnvelope(std::size_t capacity = 4096);

  // Forgets every value; the next Add starts the envelope at its step.
  void Clear();
  // The value at `step`. Steps must not decrease; a step equal to the last one
  // joins its bucket. A NaN is left out (it has no place between a minimum and a
  // maximum); infinities count as values.
  void Add(std::int64_t step, double value);

  // Forgets the values of `step` and after (an undone run); a bucket that also
  // holds earlier steps keeps its extremes (once buckets merge, one is less
  // than a pixel column wide). False when nothing is left, as after Clear.
  bool CutFrom(std::int64_t step);

  bool Empty() const { return !started_; }
  std::int64_t FirstStep() const { return first_; }
  std::int64_t LastStep() const { return last_; }
  // Steps per bucket: 1 until the first merge.
  std::int64_t BucketWidth() const { return width_; }

  // The envelope over at most `columns` pixel columns spread evenly over the
  // steps from FirstStep to LastStep: per column with values, its minimum and
  // maximum at the step where the column starts (one point when they are
  // equal), the one that came first first. With fewer steps than columns each
  // step is its own column, so a short run gives back exactly its values.
  std::vector<PlotPoint> Reduce(int columns) const;

 private:
  struct Bucket {
    double Min = 0;
    double Max = 0;
    double First = 0;
    double Last = 0;
    bool Filled = false;
  };
  static void Merge(Bucket& into, const Bucket& later);
  void Halve();

  std::vector<Bucket> buckets_;
  std::size_t used_ = 0;  // buckets in use, the last one included
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;
  std::int64_t width_ = 1;
  bool started_ = false;
};

}  // namespace orbenza
