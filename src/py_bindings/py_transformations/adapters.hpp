// Python objects behind the interfaces of the pass framework. Nothing is cached: each operation asks the
// object.
#pragma once

#include "py_bindings/binding/object.hpp"
#include "transformations/passes/special/if_else.hpp"

namespace velmora::py {

class Adapter {
  public:
    explicit Adapter(Object object) : object_(std::move(object)) {}
    virtual ~Adapter() = default;

    const Object& object() const { return object_; }
    /// Raises RuntimeError unless the object's class overrides the members that its kind needs.
    virtual void check_overrides() const {}

  protected:
    /// "Py(0x7f...)"
    std::string address_text() const;
    PassResult<std::string> read_name() const;
    PassResult<Names> read_names(const char* attribute) const;

  private:
    Object object_;
};

template <class Kind>
struct PyPassAdapter : Kind, Adapter {
    using Adapter::Adapter;

    std::string debug_text() const final { return address_text(); }
    PassResult<std::string> name() const final { return read_name(); }
    PassResult<Names> requirements() const final { return read_names("requires"); }
};

struct PyAnalysisPassAdapter : PyPassAdapter<AnalysisPass> {
    using PyPassAdapter::PyPassAdapter;

    void check_overrides() const override;
    PassResult<AnalysisResult> run(const Model& model, const AnalysisCache& cache) const override;
};

struct PyMetaAnalysisAdapter : PyPassAdapter<MetaAnalysisPass> {
    using PyPassAdapter::PyPassAdapter;

    void check_overrides() const override;
    PassResult<AnalysisResult> run(const Passes& passes, const AnalysisCache& cache) const override;
};

/// Lends the model or the solution to Python, and takes over what comes back if nothing else holds it.
struct PyTransformationPassAdapter : PyPassAdapter<TransformationPass> {
    using PyPassAdapter::PyPassAdapter;

    void check_overrides() const override;
    PassResult<Names> invalidates() const override { return read_names("invalidates"); }
    PassResult<TransformationOutcome> run(Model model, const AnalysisCache& cache) const override;
    PassResult<Solution> backwards(Solution solution, const AnalysisCache& cache) const override;
};

struct PyPipelineAdapter : PipelinePass, Adapter {
    using Adapter::Adapter;

    std::string debug_text() const override { return address_text(); }
    PassResult<Pipeline> read() const override;
};

struct PyCallback : Condition, Adapter {
    using Adapter::Adapter;

    std::string debug_text() const override { return "PyCallback(" + address_text() + ')'; }
    PassResult<bool> holds(const AnalysisCache& cache) const override;
};

}  // namespace velmora::py
